/*
 * Fills the lexer's table with each STL keyword twice, in small letters and in capitals, under one
 * token.
 */
#include "addons/stl/LexerStl.h"

#include "addons/stl/StlFormat.h"

#include <cctype>
#include <string>

LexerStl::LexerStl(int32 bufferSize) : QEVtextLexer(bufferSize) {}

// The small-letter forms go in first, so that messages name them.
void LexerStl::SetLexemes()
{
  int32 token = QEV_TOKEN_FIRST_KEYWORD;
  for (const char* keyword : kStlKeywords)
    GetLexemeTable().AddItem(QEVlexeme(keyword, token++));
  // Numbering restarts so that both spellings share a token: the third keyword gets
  // QEV_TOKEN_FIRST_KEYWORD + 2 each time.
  token = QEV_TOKEN_FIRST_KEYWORD;
  for (const char* keyword : kStlKeywords) {
    std::string capitals = keyword;
    for (char& c : capitals)
      c = char(std::toupper(static_cast<unsigned char>(c)));
    GetLexemeTable().AddItem(QEVlexeme(capitals.c_str(), token++));
  }
}
