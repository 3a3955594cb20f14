#pragma once

#include "qev/QEVerrors.h"
#include "qev/QEVlexemeBuffer.h"
#include "qev/QEVlexemeTable.h"
#include "qev/QEVlexer.h"
#include "qev/QEVreadMonitor.h"

#include <limits>

// A short plain decimal at d ("-", digits, an optional fraction) as the
// lexer reads one in a single pass: its length with its value and whether
// it has a fraction (else it is an integer literal), or 0 for any other text
// (another kind of number is left to the lexer). The text from d is read up
// to the first character that ends the number.
uint64 QEVplainNumber(const unsigned char* d, double& value, bool& floating);

// A place in a text input, to go back to.
struct QEVtextMark {
  uint64 position;
  int32 line;
};

// Text lexer over an input read in blocks. Readers derive from it and override
// _NextToken (and SetLexemes, SetCharCodes) built from the character
// operations below. Default classes: blanks are space, tab, line feed,
// carriage return, vertical tab and form feed; letters are a-z, A-Z, "_" and
// every byte from 128 on; digits are 0-9; the rest is "other".
class QEVtextLexer : public QEVlexer {
public:
  // Takes ownership of lexemes (NULL: an extensible buffer of 128).
  QEVtextLexer(int32 bufferSize = 1024, QEVlexemeBuffer* lexemes = nullptr);
  ~QEVtextLexer() override;

  status_t _SetInput(const entry_ref& ref) override;
  // Scans one token and returns it; the default reads numbers, identifiers
  // and keywords, skips blanks and comments (SkipComment), and hands anything
  // else to ProcessIllegal. An override calls SetDefaultScan(false).
  virtual int32 _NextToken();
  // Called by _NextToken for a character that starts no number, word or
  // blank: takes the comment that starts there and returns true, or returns
  // false to have c refused. The default knows no comments.
  virtual bool SkipComment(int c);
  // Takes the character and raises QEVillegalCharacter. An override must
  // take the character too, or the scan would not advance.
  virtual void ProcessIllegal(int c);
  // Fill the keyword table (GetLexemeTable) and adjust the character classes
  // (the defaults are set at construction); both run once, before the first
  // input.
  virtual void SetLexemes();
  virtual void SetCharCodes();

  void Initialize();
  void Rewind() override;
  int64 GetPosition() const override { return int64(Where()); }

  // The next token: runs the read checks, empties the lexeme, _NextToken.
  int32 NextToken()
  {
    CheckRead();
    fLexemes->Reset();
    fLiteralType = QEV_LITERAL_NONE;
    fToken = _NextToken();
    return fToken;
  }
  int32 GetToken() const { return fToken; }
  // NextToken up to count times while the tokens are short plain decimals,
  // the common case, read in one pass; their values as floats. Returns how
  // many were read (0 for a lexer with its own _NextToken); the state is
  // that of the last, start the mark before its blanks.
  int32 NextPlainNumbers(QEVtextMark& start, float* values, int32 count);

  // Character operations. -1 stands for the end of the input.
  bool AtEnd() const { return fPos >= fSize && !Load(1); }
  int CurrentChar() const { return fPos < fSize ? fData[fPos] : Underflow(0); }
  int CharAt(uint64 ahead) const
  {
    return fPos + ahead < fSize ? fData[fPos + ahead] : Underflow(ahead);
  }
  // Takes the current character into the lexeme; returns it.
  int Fwd()
  {
    if (fPos >= fSize && !Load(1))
      return -1;
    int c = fData[fPos++];
    if (c == '\n')
      fLine++;
    fLexemes->Append(char(c));
    return c;
  }
  // Takes the current character without keeping it; returns it.
  int Skip()
  {
    if (fPos >= fSize && !Load(1))
      return -1;
    int c = fData[fPos++];
    if (c == '\n')
      fLine++;
    return c;
  }
  void SkipSpaces();
  // Drops the rest of the line and its line feed.
  void SkipLine();
  // Appends the rest of the line (line feed excluded) to the lexeme and takes
  // the line feed; returns the number of characters appended.
  int32 ReadLine();
  // A number: digits, an optional fraction, an optional exponent; also from
  // "." and after a sign already in the lexeme. Returns 257, literal type
  // 4098 (integer) or 4099 (floating).
  int32 LexNumber();
  // Letters and digits from a letter: the keyword's token or 258 (type 4100).
  int32 LexIdentifier();
  // Every non-blank character from here: 258 (type 4100).
  int32 LexWord();

  uint8 GetCharCode(int c) const { return c < 0 ? uint8(QEV_CLASS_OTHER) : fCodes[c & 255]; }
  void SetCharCode(int c, uint8 code) { fCodes[c & 255] = code; }
  void SetDefaultCharCodes();

protected:
  // Lexers that override _NextToken clear it: NextPlainNumbers then always
  // leaves the token to _NextToken.
  void SetDefaultScan(bool standard) { fDefaultScan = standard; }

public:
  int32 GetLineNumber() const { return fLine; }
  const int32* GetLineNumberPointer() const { return &fLine; }
  QEVtextMark GetMark() const { return {Where(), fLine}; }
  void SetMark(const QEVtextMark& mark)
  {
    // Inside the window (which never passes the input's end) at once.
    if (mark.position - fBase <= fSize && mark.position >= fBase) {
      fPos = mark.position - fBase;
      fLine = mark.line;
      return;
    }
    SetMarkOutside(mark);
  }

  // The window from the current character: at least want bytes of it
  // unless the input ends before; their count. The bytes stay in place
  // until the lexer next reads.
  uint64 Window(uint64 want, const unsigned char*& data)
  {
    Load(want);
    data = fData + fPos;
    return fSize - fPos;
  }
  bool WindowIsLast() const { return WindowReachesEnd(); }
  // For statements read apart from the lexer, in the order it would meet
  // them: runs the checks NextToken runs at mark, and takes its line for
  // the messages of errors, without moving; SetMark moves on afterwards.
  void CheckAt(const QEVtextMark& mark)
  {
    fLine = mark.line;
    if (mark.position >= fNextCheck)
      fNextCheck = fMonitor ? fMonitor->Check(mark.position, fInput->Size(), fInput->Stride())
                            : std::numeric_limits<uint64>::max();
    else if (fMonitor)
      fMonitor->ThrowIfAborted();
  }
  void SetLine(int32 line) { fLine = line; }

  QEVlexemeTable& GetLexemeTable() { return fTable; }
  QEVlexemeBuffer* GetLexemeBuffer() { return fLexemes; }
  // A name for a token: the keyword, or "<number>", "<word>", "<end of input>".
  const char* GetLexeme(int32 token) const;

  // The current literal.
  int32 GetLiteralType() const { return fLiteralType; }
  int64 GetIntegerLiteral() const { return fInteger; }
  double GetFloatLiteral() const { return fFloat; }
  const char* GetStringLiteral() { return fLexemes->String(); }
  // The text, new[]'d for the caller; the lexeme is emptied.
  char* DetachStringLiteral() { return fLexemes->Detach(); }
  void SetIntegerLiteral(int64 value)
  {
    fLiteralType = QEV_LITERAL_INTEGER;
    fInteger = value;
    fFloat = double(value);
  }
  void SetFloatLiteral(double value)
  {
    fLiteralType = QEV_LITERAL_FLOAT;
    fFloat = value;
    fInteger = 0;
  }
  void SetWordLiteral() { fLiteralType = QEV_LITERAL_WORD; }

private:
  void CheckRead()
  {
    if (Where() >= fNextCheck)
      NextCheck();
    else if (fMonitor)
      fMonitor->ThrowIfAborted();
  }
  void NextCheck();
  void SetMarkOutside(const QEVtextMark& mark);
  bool LexPlainNumber();
  int32 LexAnyNumber();
  uint64 Where() const { return fBase + fPos; }
  // The window holds n characters from the current one, or the input ends
  // before: false then.
  bool Load(uint64 n) const;
  int Underflow(uint64 ahead) const;
  bool WindowReachesEnd() const { return fBase + fSize >= fInput->Size(); }

  // The window: the input's block from fBase on; fPos is the current
  // character in it.
  mutable const unsigned char* fData = nullptr;
  mutable uint64 fBase = 0;
  mutable uint64 fSize = 0;
  mutable uint64 fPos = 0;
  uint64 fNextCheck = 0;
  int32 fLine = 1;
  int32 fToken = 0;
  int32 fLiteralType = QEV_LITERAL_NONE;
  int64 fInteger = 0;
  double fFloat = 0.0;
  bool fInitialized = false;
  bool fDefaultScan = true;
  QEVlexemeBuffer* fLexemes;
  QEVlexemeTable fTable;
  uint8 fCodes[256];
};
