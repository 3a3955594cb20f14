#include "addons/off/LexerGeom.h"

LexerGeom::LexerGeom(int32 bufferSize, QEVlexemeBuffer* lexemes) : QEVtextLexer(bufferSize, lexemes)
{
}

int32 LexerGeom::_NextToken()
{
  for (;;) {
    int c = CurrentChar();
    if (c < 0)
      return QEV_TOKEN_END;
    if (GetCharCode(c) == QEV_CLASS_DIGIT || c == '.')
      return LexNumber();
    if (c == '-') {
      Fwd();
      return LexNumber();
    }
    if (GetCharCode(c) == QEV_CLASS_BLANK)
      SkipSpaces();
    else
      ProcessIllegal(c);
  }
}
