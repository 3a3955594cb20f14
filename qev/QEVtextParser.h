#pragma once

#include "qev/QEVparser.h"
#include "qev/QEVtextLexer.h"

// A parser over tokens with one token of look-ahead, read when first needed.
// Token operations (Peek, Match, Lex*, ParseFloat) use the current token;
// character operations (LexWord, SkipLine, SkipSpaces) first give back a
// token read ahead and then work on the text.
class QEVtextParser : public QEVparser {
public:
  QEVtextParser();
  ~QEVtextParser() override;

  // Takes ownership; sets up its keyword table and character classes.
  void SetLexer(QEVtextLexer* lexer);
  QEVtextLexer* GetLexer() const { return fTextLexer; }

  // The current token.
  int32 GetToken() { return Current(); }
  // Whether the current token is token; a literal type (4098 integer, 4099
  // number of either kind, 4100 word) asks for a literal of that type.
  bool Peek(int32 token)
  {
    int32 current = Current();
    if (token >= QEV_LITERAL_INTEGER && token <= QEV_LITERAL_WORD)
      return HasLiteral(token);
    return current == token;
  }
  // The current token must be token (or of that literal type); then moves on.
  void Match(int32 token)
  {
    if (!Peek(token))
      Mismatch(token);
    Consume();
  }
  // Moves on and returns the new current token.
  int32 NextToken();

  // The current token must be a number (LexInt: an integer); moves on.
  // Inline: readers spend most of their time here.
  void LexInt(long& value)
  {
    CurrentNumber();
    if (!HasLiteral(QEV_LITERAL_INTEGER))
      GenerateMismatchLiteral("", QEV_LITERAL_INTEGER, fToken);
    value = long(fTextLexer->GetIntegerLiteral());
    Consume();
  }
  void LexFloat(float& value) { LexFloats(&value, 1); }
  // count numbers in a row, as count LexFloat.
  void LexFloats(float* values, int32 count)
  {
    // Plain decimals are taken at once: their values are exact and fit a float.
    int32 read = 0;
    if (!fHasToken && fTextLexer != nullptr)
      read = fTextLexer->NextPlainNumbers(fTokenStart, values, count);
    if (read > 0)
      fToken = QEV_TOKEN_NUMBER;
    if (read < count)
      LexFloatsOneByOne(values + read, count - read);
  }
  void ParseFloat(float& value) { LexFloat(value); }
  // The current token must be an identifier or keyword: its text, new[]'d.
  char* LexIdentifier();
  // The next blank-delimited word, new[]'d.
  char* LexWord();
  void SkipLine();
  void SkipSpaces();
  // Drops the token read ahead and goes on from mark, for a reader that read
  // what lies before it apart from the parser.
  void SetMark(const QEVtextMark& mark)
  {
    fHasToken = false;
    fTextLexer->SetMark(mark);
  }

  [[noreturn]] void GenerateMismatchToken(const char* where, int32 expected, int32 found);
  [[noreturn]] void GenerateMismatchLiteral(const char* where, int32 expectedType,
                                            int32 foundToken);

protected:
  int32 _Terminate() override;
  void _Rewind() override;

private:
  int32 Current()
  {
    if (!fHasToken || fTextLexer == nullptr)
      return Fetch();
    GetMonitor().ThrowIfAborted();
    return fToken;
  }
  int32 Fetch();
  // Current where a number is expected: the lexer's one-pass read of a
  // plain decimal first.
  int32 CurrentNumber()
  {
    float value;
    if (!fHasToken && fTextLexer != nullptr
        && fTextLexer->NextPlainNumbers(fTokenStart, &value, 1) == 1) {
      fToken = QEV_TOKEN_NUMBER;
      fHasToken = true;
      return fToken;
    }
    return Current();
  }
  void LexFloatsOneByOne(float* values, int32 count);
  [[noreturn]] void Mismatch(int32 token);
  void Consume() { fHasToken = false; }
  void GiveBack();
  // Inline: it runs for every number read.
  bool HasLiteral(int32 type) const
  {
    int32 literal = fTextLexer->GetLiteralType();
    switch (type) {
      case QEV_LITERAL_INTEGER:
        return fToken == QEV_TOKEN_NUMBER && literal == QEV_LITERAL_INTEGER;
      case QEV_LITERAL_FLOAT:
        return fToken == QEV_TOKEN_NUMBER
               && (literal == QEV_LITERAL_INTEGER || literal == QEV_LITERAL_FLOAT);
      case QEV_LITERAL_WORD:
        return literal == QEV_LITERAL_WORD;
      default:
        return false;
    }
  }

  QEVtextLexer* fTextLexer = nullptr;
  bool fHasToken = false;
  int32 fToken = 0;
  QEVtextMark fTokenStart{0, 1};
};
