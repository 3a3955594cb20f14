#include "addons/nffwtk/LexerNffWtk.h"

#include "addons/nffwtk/NffWtkFormat.h"
#include "qev/QEVexception.h"

LexerNffWtk::LexerNffWtk(int32 bufferSize) : QEVtextLexer(bufferSize) {}

void LexerNffWtk::SetLexemes()
{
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

int32 LexerNffWtk::_NextToken()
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
    if (code == QEV_CLASS_BLANK) {
      SkipSpaces();
    } else if (c == '/') {
      Skip();
      if (CurrentChar() != '/')
        throw QEVillegalCharacter("LexerNffWtk::_NextToken", '/');
      SkipLine();
    } else {
      ProcessIllegal(c);
    }
  }
}
