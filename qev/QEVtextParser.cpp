/*
 * Moves a parser through text with at most one token read ahead. Token calls go through Current(),
 * which reads a token when none is held; Consume() only clears fHasToken, so the next token is not
 * read before it is asked for. Character calls work on the lexer's text itself, so they first put
 * a held token back at fTokenStart or, as SkipLine does, drop it. Mismatches end in exceptions
 * that tell what was expected and what was found.
 */
#include "qev/QEVtextParser.h"

#include <cmath>
#include <string>

#include "qev/QEVexception.h"

QEVtextParser::QEVtextParser() = default;

QEVtextParser::~QEVtextParser() = default;

void QEVtextParser::SetLexer(QEVtextLexer* lexer)
{
  if (lexer)
    lexer->Initialize();
  fTextLexer = lexer;
  fHasToken = false;
  SetLexerBase(lexer);
}

int32 QEVtextParser::Fetch()
{
  if (fTextLexer == nullptr)
    throw QEVparserException(QEV_ERR_NO_INPUT, "no input");
  // Marked before the read, so that GiveBack can return the lexer to where it stood before this
  // token.
  fTokenStart = fTextLexer->GetMark();
  fToken = fTextLexer->NextToken();
  fHasToken = true;
  return fToken;
}

void QEVtextParser::GiveBack()
{
  if (fHasToken) {
    fTextLexer->SetMark(fTokenStart);
    fHasToken = false;
  }
}

void QEVtextParser::Mismatch(int32 token)
{
  if (token >= QEV_LITERAL_INTEGER && token <= QEV_LITERAL_WORD)
    GenerateMismatchLiteral("", token, fToken);
  // Reached for plain tokens only: the literal branch above throws and does not return.
  GenerateMismatchToken("", token, fToken);
}

int32 QEVtextParser::NextToken()
{
  // Reads the current token if none is held yet; without this, Consume would drop nothing and the
  // call would move on one token too few.
  Current();
  Consume();
  return Current();
}

void QEVtextParser::LexFloatsOneByOne(float* values, int32 count)
{
  for (int32 i = 0; i < count; i++) {
    Current();
    // An integer literal passes as well, so "3" is read as 3.0.
    if (!HasLiteral(QEV_LITERAL_FLOAT))
      GenerateMismatchLiteral("", QEV_LITERAL_FLOAT, fToken);
    values[i] = float(fTextLexer->GetFloatLiteral());
    // An infinite coordinate or colour would poison every bound computed later.
    if (!std::isfinite(values[i])) {
      std::string where = "number outside the float range: ";
      std::string literal = fTextLexer->GetStringLiteral();
      if (literal.size() > kQEVmaxQuoted)
        literal = literal.substr(0, kQEVmaxQuoted) + "...";
      where += literal;
      throw QEVparserException(QEV_ERR_BAD_VALUE, where.c_str());
    }
    Consume();
  }
}

char* QEVtextParser::LexIdentifier()
{
  Current();
  if (!HasLiteral(QEV_LITERAL_WORD))
    GenerateMismatchToken("", QEV_TOKEN_WORD, fToken);
  char* text = fTextLexer->DetachStringLiteral();
  Consume();
  return text;
}

char* QEVtextParser::LexWord()
{
  if (fTextLexer == nullptr)
    throw QEVparserException(QEV_ERR_NO_INPUT, "no input");
  GetMonitor().ThrowIfAborted();
  GiveBack();
  fTextLexer->SkipSpaces();
  fTextLexer->GetLexemeBuffer()->Reset();
  fTextLexer->LexWord();
  // Nothing was gathered after the blanks, so no word is left and the end of input is given as the
  // token found.
  if (fTextLexer->GetLexemeBuffer()->Length() == 0)
    throw QEVmismatchToken("", QEV_TOKEN_WORD, "<word>", QEV_TOKEN_END, "<end of input>");
  return fTextLexer->DetachStringLiteral();
}

void QEVtextParser::SkipLine()
{
  if (fTextLexer == nullptr)
    return;
  // The current token, if read, goes with the rest of its line.
  fHasToken = false;
  fTextLexer->SkipLine();
}

void QEVtextParser::SkipSpaces()
{
  if (fTextLexer == nullptr)
    return;
  GiveBack();
  fTextLexer->SkipSpaces();
}

void QEVtextParser::GenerateMismatchToken(const char* where, int32 expected, int32 found)
{
  // The lexer's literal text belongs to the current token, so it is passed on only when that is
  // the token found.
  const char* text = found == fToken ? fTextLexer->GetStringLiteral() : nullptr;
  throw QEVmismatchToken(where, expected, fTextLexer->GetLexeme(expected), found,
                         fTextLexer->GetLexeme(found), text);
}

void QEVtextParser::GenerateMismatchLiteral(const char* where, int32 expectedType, int32 foundToken)
{
  throw QEVmismatchLiteral(where, expectedType, foundToken, fTextLexer->GetLexeme(foundToken),
                           fTextLexer->GetLiteralType(), fTextLexer->GetStringLiteral());
}

int32 QEVtextParser::_Terminate()
{
  fHasToken = false;
  return QEV_OK;
}

void QEVtextParser::_Rewind()
{
  QEVparser::_Rewind();
  fHasToken = false;
}
