/*
 * Loads the base lexer with the keywords of kAoffKeywords, each under its own token, and widens
 * the set of letters.
 */
#include "addons/off/LexerAoff.h"

#include "addons/off/AoffFormat.h"

LexerAoff::LexerAoff(int32 bufferSize, QEVlexemeBuffer* lexemes) : QEVtextLexer(bufferSize, lexemes)
{
}

void LexerAoff::SetLexemes()
{
  for (const AoffKeyword& keyword : kAoffKeywords)
    GetLexemeTable().AddItem(QEVlexeme(keyword.text, keyword.token));
}

void LexerAoff::SetCharCodes()
{
  SetDefaultCharCodes();
  SetCharCode('.', QEV_CLASS_LETTER);
  SetCharCode('-', QEV_CLASS_LETTER);
}
