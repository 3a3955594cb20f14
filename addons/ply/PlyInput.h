#pragma once

#include "addons/ply/PlyFormat.h"
#include "qev/QEVbinParser.h"

#include <cmath>
#include <string>
#include <vector>

// The body of a PLY file, read through the parser in large blocks and
// looked at in place: binary values by their bytes, text numbers by their
// characters. Its Fail points the parser's input at the place it names, so
// the error line's offset is that of the bad value.
class PlyInput {
public:
  // Reads on from the parser's position; the text form counts lines from
  // `line` on.
  PlyInput(QEVbinParser& parser, int32 line);

  // At least n bytes from Cursor() on, or false when the input ends first.
  bool Ensure(size_t n) { return size_t(fEnd - fPos) >= n || Refill(n); }
  const uint8* Cursor() const { return fPos; }
  void Advance(size_t n) { fPos += n; }
  // n bytes on, n no more than Left().
  void Skip(uint64 n);

  // The input offset of the cursor, and the bytes after it.
  uint64 Offset() const { return fBase + uint64(fPos - fBuffer.data()); }
  uint64 Left() const { return fSize > Offset() ? fSize - Offset() : 0; }

  // The next number of the text form: false at the end of the input, and a
  // failure when the next word is no number.
  bool NextNumber(double& value)
  {
    if (!SkipBlanks())
      return false;
    MarkValue();
    const char* p = reinterpret_cast<const char*>(fPos);
    const char* end = reinterpret_cast<const char*>(fEnd);
    const char* after = ParsePlain(p, end, value);
    if (after == nullptr || (after < end && !IsBlank(*after)))
      after = ParseWord(value);
    fPos = reinterpret_cast<const uint8*>(after);
    return true;
  }
  // The same for a whole number: digits are taken as they are, any other
  // spelling through NextNumber (whole is false when it has a fraction).
  bool NextInteger(int64& value, bool& whole)
  {
    if (!SkipBlanks())
      return false;
    MarkValue();
    const char* p = reinterpret_cast<const char*>(fPos);
    const char* end = reinterpret_cast<const char*>(fEnd);
    bool negative = *p == '-';
    const char* digits = p + negative;
    const char* q = digits;
    uint64 n = 0;
    while (q < end && q - digits < 18 && unsigned(*q - '0') <= 9)
      n = n * 10 + unsigned(*q++ - '0');
    if (q > digits && (q == end || IsBlank(*q))) {
      value = negative ? -int64(n) : int64(n);
      whole = true;
      fPos = reinterpret_cast<const uint8*>(q);
      return true;
    }
    double v;
    NextNumber(v);
    whole = std::fabs(v) <= 9007199254740992.0 && v == std::floor(v);
    value = whole ? int64(v) : 0;
    fLastNumber = v;
    return true;
  }
  // The number NextInteger found not whole.
  double LastNumber() const { return fLastNumber; }
  int32 Line() const { return fLine; }

  // Fails with "line N: <text>" in the text form, "<text>" in the binary one.
  [[noreturn]] void Fail(int32 code, const std::string& text);
  // The start of the value read last, for a failure about it.
  void MarkValue() { fValueAt = Offset(); }
  [[noreturn]] void FailValue(int32 code, const std::string& text);
  void SetText(bool text) { fText = text; }
  // Messages name the element and the record number read there (null: no
  // place).
  void SetPlace(const char* element, const uint64* record)
  {
    fElement = element;
    fRecord = record;
  }

private:
  static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  bool Refill(size_t n);
  bool SkipBlanks()
  {
    for (;;) {
      while (fPos < fEnd && IsBlank(char(*fPos))) {
        fLine += *fPos == '\n';
        fPos++;
      }
      if (fPos < fEnd)
        break;
      if (!Refill(1))
        return false;
    }
    if (size_t(fEnd - fPos) < ply::kMaxNumberBytes)
      Refill(ply::kMaxNumberBytes);
    return true;
  }
  // A plain decimal (sign, digits, fraction, exponent) whose value one
  // correctly rounded operation gives; null for anything else.
  static const char* ParsePlain(const char* p, const char* end, double& value);
  // The word at the cursor as a number of any spelling, or the failure.
  const char* ParseWord(double& value);

  QEVbinParser& fParser;
  std::vector<uint8> fBuffer;
  const uint8* fPos;
  const uint8* fEnd;
  uint64 fBase;
  uint64 fSize;
  int32 fLine;
  uint64 fValueAt = 0;
  double fLastNumber = 0;
  bool fText = false;
  const char* fElement = nullptr;
  const uint64* fRecord = nullptr;
};
