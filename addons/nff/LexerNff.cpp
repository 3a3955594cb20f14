/*
 * Feeds the NFF keywords and the "#" comment rule to the text lexer.
 */
#include "addons/nff/LexerNff.h"

#include "addons/nff/NffFormat.h"

LexerNff::LexerNff(int32 bufferSize) : QEVtextLexer(bufferSize) {}

void LexerNff::SetLexemes()
{
  // Numbers run in table order, so kNffKeywords and NffToken must change together.
  int32 token = QEV_TOKEN_FIRST_KEYWORD;
  for (const char* keyword : kNffKeywords)
    GetLexemeTable().AddItem(QEVlexeme(keyword, token++));
}

bool LexerNff::SkipComment(int c)
{
  if (c != '#')
    return false;
  SkipLine();
  return true;
}
