#include "addons/nff/LexerNff.h"

#include "addons/nff/NffFormat.h"

LexerNff::LexerNff(int32 bufferSize) : QEVtextLexer(bufferSize) {}

void LexerNff::SetLexemes()
{
  int32 token = QEV_TOKEN_FIRST_KEYWORD;
  for (const char* keyword : kNffKeywords)
    GetLexemeTable().AddItem(QEVlexeme(keyword, token++));
}

int32 LexerNff::_NextToken()
{
  for (;;) {
    int c = CurrentChar();
    if (c < 0)
      return QEV_TOKEN_END;
    uint8 code = GetCharCode(c);
    if (code == QEV_CLASS_DIGIT || c == '.')
      return LexNumber();
    if (c == '-') {
      Fwd();
      return LexNumber();
    }
    if (code == QEV_CLASS_LETTER)
      return LexIdentifier();
    if (code == QEV_CLASS_BLANK)
      SkipSpaces();
    else if (c == '#')
      SkipLine();
    else
      ProcessIllegal(c);
  }
}
