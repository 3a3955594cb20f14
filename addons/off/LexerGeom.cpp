#include "addons/off/LexerGeom.h"

LexerGeom::LexerGeom(int32 bufferSize, QEVlexemeBuffer* lexemes) : QEVtextLexer(bufferSize, lexemes)
{
}

// No words: a letter is refused like any character that is not a number's.
void LexerGeom::SetCharCodes()
{
  SetDefaultCharCodes();
  for (int c = 0; c < 256; c++)
    if (GetCharCode(c) == QEV_CLASS_LETTER)
      SetCharCode(c, QEV_CLASS_OTHER);
}
