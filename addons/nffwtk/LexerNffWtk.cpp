/*
 * Turns WorldToolKit NFF text into tokens by giving the base lexer its keywords and character
 * classes and by stepping over comments.
 */
#include "addons/nffwtk/LexerNffWtk.h"

#include "addons/nffwtk/NffWtkFormat.h"
#include "qev/QEVexception.h"

LexerNffWtk::LexerNffWtk(int32 bufferSize) : QEVtextLexer(bufferSize) {}

void LexerNffWtk::SetLexemes()
{
  // Tokens are numbered by position, so kNffWtkKeywords and NffWtkToken must keep the same order:
  // "version" is third in both.
  int32 token = QEV_TOKEN_FIRST_KEYWORD;
  for (const char* keyword : kNffWtkKeywords)
    GetLexemeTable().AddItem(QEVlexeme(keyword, token++));
}

void LexerNffWtk::SetCharCodes()
{
  SetDefaultCharCodes();
  SetCharCode('\r', QEV_CLASS_BLANK);
  SetCharCode('.', QEV_CLASS_LETTER);
}

// "//" starts a comment to the line end; a single "/" is refused.
bool LexerNffWtk::SkipComment(int c)
{
  if (c != '/')
    return false;
  Skip();
  if (CurrentChar() != '/')
    throw QEVillegalCharacter("LexerNffWtk::_NextToken", '/');
  SkipLine();
  return true;
}
