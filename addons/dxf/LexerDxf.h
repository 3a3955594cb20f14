#pragma once

#include "qev/QEVtextLexer.h"

#include <string>

// Reads a DXF file group by group: a group code line and a value line make
// one token, the value's (a number, a keyword or another word), and the code
// is kept beside it. The end of the input reads as the group (0, EOF).
class LexerDxf : public QEVtextLexer {
public:
  LexerDxf(int32 bufferSize, QEVlexemeBuffer* lexemes);

  int32 _NextToken() override;
  void SetLexemes() override;

  // The code of the group last read.
  long GetGroupCode() const { return fGroupCode; }

private:
  enum ValueKind { kInteger, kFloating, kWord };

  bool ReadGroupInBlock(int32& token);
  static const unsigned char* WordLine(const unsigned char* text, uint64 held);
  inline bool ReadPlainNumber(const unsigned char* text, uint64 held, uint64& at);
  void ReadGroupCode();
  int32 ReadValue();
  bool StartsNumber() const;
  bool AtValueEnd();
  bool HasFloatMark();
  int32 ClassifyValue();
  static ValueKind KindOf(const char* text, size_t length);

  bool MayBeKeyword(const char* text, size_t length) const;

  long fGroupCode = 0;
  // Per first character, a bit for each length a keyword of it has: most
  // words (layer and block names) are then known as no keyword at once.
  uint32 fKeywordLengths[256] = {};
  std::string fLastKeyword;
  int32 fLastKeywordToken = -1;
};
