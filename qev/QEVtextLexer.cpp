#include "qev/QEVtextLexer.h"

#include "qev/QEVexception.h"
#include "qev/QEVnumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// One pass of the number scanner over a window; `cut` tells that it
// needed a character past the window's end.
struct NumberScan {
  uint64 end = 0;
  uint64 mantissa = 0;
  int32 significant = 0;
  int32 fraction = 0;
  uint64 digits = 0;
  int32 exponent = 0;
  bool floating = false;
  bool cut = false;
};

inline __attribute__((always_inline)) NumberScan scan_number(const unsigned char* d, uint64 size,
                                                             uint64 start)
{
  NumberScan n;
  auto decimal = [&](uint64 p) {
    if (p >= size) {
      n.cut = true;
      return false;
    }
    return d[p] >= '0' && d[p] <= '9';
  };
  auto is = [&](uint64 p, char c) {
    if (p >= size) {
      n.cut = true;
      return false;
    }
    return d[p] == c;
  };
  uint64 p = start;
  // Digits are gathered while scanning for the exact fast conversion.
  while (decimal(p)) {
    n.mantissa = n.mantissa * 10 + (d[p++] - '0');
    n.significant += n.mantissa != 0;
  }
  n.digits = p - start;
  if (is(p, '.')) {
    n.floating = true;
    p++;
    uint64 fractionStart = p;
    while (decimal(p)) {
      n.mantissa = n.mantissa * 10 + (d[p++] - '0');
      n.significant += n.mantissa != 0;
    }
    n.fraction = int32(std::min<uint64>(p - fractionStart, 1000));
    n.digits += p - fractionStart;
  }
  if (n.digits > 0 && (is(p, 'e') || is(p, 'E'))) {
    uint64 q = p + 1;
    bool negativeExponent = is(q, '-');
    if (negativeExponent || is(q, '+'))
      q++;
    if (decimal(q)) {
      n.floating = true;
      while (decimal(q)) {
        if (n.exponent < 100000)
          n.exponent = n.exponent * 10 + (d[q] - '0');
        q++;
      }
      if (negativeExponent)
        n.exponent = -n.exponent;
      p = q;
    }
  }
  n.end = p;
  return n;
}

// The plain-decimal path: at most kPlainDigits digits, so the mantissa is
// exact, and a window long enough for them, a point, the character after and
// the lexeme's fixed-size copy.
constexpr uint64 kPlainDigits = 19;
constexpr uint64 kPlainWindow = QEVlexemeBuffer::kShortCopy;
static_assert(kPlainWindow > kPlainDigits + 1);

struct PlainNumber {
  uint64 length;  // 0: not a short plain decimal
  uint64 mantissa;
  double value;
  bool floating;
};

// A short plain decimal at d, [digits][.digits], with kPlainWindow
// characters readable; anything else is left to the full scan.
inline __attribute__((always_inline)) PlainNumber scan_plain(const unsigned char* d)
{
  PlainNumber n{0, 0, 0.0, false};
  uint64 i = 0;
  while (i < kPlainDigits && uint32(d[i] - '0') <= 9)
    n.mantissa = n.mantissa * 10 + (d[i++] - '0');
  uint64 fraction = 0;
  n.floating = d[i] == '.';
  if (n.floating) {
    uint64 first = ++i;
    while (i <= kPlainDigits && uint32(d[i] - '0') <= 9)
      n.mantissa = n.mantissa * 10 + (d[i++] - '0');
    fraction = i - first;
  }
  int c = d[i];
  if (i == uint64(n.floating) || uint32(c - '0') <= 9 || c == 'e' || c == 'E'
      || (!n.floating && c == '.'))
    return n;
  if (n.floating ? !QEVexactDouble(n.mantissa, -int32(fraction), n.value)
                 : n.mantissa > uint64(std::numeric_limits<int64>::max()))
    return n;
  n.length = i;
  return n;
}

// The literal's floating value, as the integer or floating literal has it.
inline double plain_value(const PlainNumber& n, bool negative)
{
  if (n.floating)
    return negative ? -n.value : n.value;
  return double(negative ? -int64(n.mantissa) : int64(n.mantissa));
}

inline void set_plain_literal(QEVtextLexer& lexer, const PlainNumber& n, bool negative)
{
  if (n.floating)
    lexer.SetFloatLiteral(plain_value(n, negative));
  else
    lexer.SetIntegerLiteral(negative ? -int64(n.mantissa) : int64(n.mantissa));
}

// Moves `at` over the blanks from there on in data[0, size), counting lines.
inline __attribute__((always_inline)) void skip_blanks(const uint8* codes,
                                                       const unsigned char* data, uint64 size,
                                                       uint64& at, int32& atLine)
{
  // Locals, so the loop keeps them in registers.
  uint64 p = at;
  int32 line = atLine;
  while (p < size && codes[data[p]] == QEV_CLASS_BLANK)
    line += data[p++] == '\n';
  at = p;
  atLine = line;
}

}  // namespace

uint64 QEVplainNumber(const unsigned char* d, double& value, bool& floating)
{
  bool minus = d[0] == '-';
  PlainNumber n = scan_plain(d + minus);
  if (n.length == 0)
    return 0;
  value = plain_value(n, minus);
  floating = n.floating;
  return n.length + minus;
}

QEVtextLexer::QEVtextLexer(int32 bufferSize, QEVlexemeBuffer* lexemes)
    : QEVlexer(new QEVbufferedInput(bufferSize)),
      fLexemes(lexemes ? lexemes : new QEVlexemeBuffer(128, true))
{
  SetDefaultCharCodes();
}

QEVtextLexer::~QEVtextLexer()
{
  delete fLexemes;
}

void QEVtextLexer::Initialize()
{
  if (fInitialized)
    return;
  fInitialized = true;
  SetCharCodes();
  SetLexemes();
}

status_t QEVtextLexer::_SetInput(const entry_ref& ref)
{
  Initialize();
  return QEVlexer::_SetInput(ref);
}

void QEVtextLexer::Rewind()
{
  // The block already read from the start serves again.
  fData = fInput->Block();
  fBase = 0;
  fSize = fInput->BlockOffset() == 0 ? fInput->BlockEnd() : 0;
  fPos = 0;
  fLine = 1;
  fToken = 0;
  fLiteralType = QEV_LITERAL_NONE;
  fInteger = 0;
  fFloat = 0.0;
  fLexemes->Reset();
  fNextCheck = std::min(fInput->Stride(), fInput->Size());
}

bool QEVtextLexer::Load(uint64 n) const
{
  if (fSize - fPos >= n)
    return true;
  uint64 where = Where();
  uint64 held = fInput->Fill(where, n);
  fData = fInput->Block();
  fBase = fInput->BlockOffset();
  fPos = where - fBase;
  fSize = fPos + held;
  return held >= n;
}

int QEVtextLexer::Underflow(uint64 ahead) const
{
  return Load(ahead + 1) ? fData[fPos + ahead] : -1;
}

void QEVtextLexer::SetLexemes() {}

// The defaults are in place from construction; classes changed since stay.
void QEVtextLexer::SetCharCodes() {}

void QEVtextLexer::SetDefaultCharCodes()
{
  for (int c = 0; c < 256; c++) {
    uint8 code = QEV_CLASS_OTHER;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
      code = QEV_CLASS_BLANK;
    else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 128)
      code = QEV_CLASS_LETTER;
    else if (c >= '0' && c <= '9')
      code = QEV_CLASS_DIGIT;
    fCodes[c] = code;
  }
}

void QEVtextLexer::NextCheck()
{
  fNextCheck = fMonitor ? fMonitor->Check(Where(), fInput->Size(), fInput->Stride())
                        : std::numeric_limits<uint64>::max();
}

// Most numbers are short plain decimals well inside the window: converted
// here without bounds checks, to the same value as the full scan. False
// leaves everything as it was for the full scan.
inline __attribute__((always_inline)) bool QEVtextLexer::LexPlainNumber()
{
  if (fSize - fPos < kPlainWindow)
    return false;
  const unsigned char* d = fData + fPos;
  PlainNumber n = scan_plain(d);
  if (n.length == 0)
    return false;
  // A sign taken by the caller (Fwd) is already in the lexeme.
  size_t before = fLexemes->Length();
  bool negative = before > 0 && fLexemes->Data()[before - 1] == '-';
  fLexemes->AppendShort(reinterpret_cast<const char*>(d), size_t(n.length));
  fPos += n.length;
  set_plain_literal(*this, n, negative);
  return true;
}

// NextToken for tokens that are short plain decimals after blanks, as the
// default _NextToken reads them, in one pass: readers spend most of their
// time here. Stops, with nothing of it taken, at any other token.
int32 QEVtextLexer::NextPlainNumbers(QEVtextMark& start, float* values, int32 count)
{
  if (!fDefaultScan)
    return 0;
  if (fMonitor)
    fMonitor->ThrowIfAborted();
  const unsigned char* data = fData;
  uint64 size = fSize;
  uint64 p = fPos;
  int32 line = fLine;
  // The last number read: where its blanks begin, its text, its scan.
  uint64 from = p;
  int32 fromLine = line;
  uint64 at = p;
  bool negative = false;
  PlainNumber n{0, 0, 0.0, false};
  int32 read = 0;
  while (read < count && fBase + p < fNextCheck) {
    uint64 q = p;
    int32 l = line;
    skip_blanks(fCodes, data, size, q, l);
    // The sign, the digits and the lexeme's fixed-size copy lie in the window.
    if (size - q <= kPlainWindow)
      break;
    int c = data[q];
    bool minus = c == '-';
    if (!minus && fCodes[c] != QEV_CLASS_DIGIT && c != '.')
      break;
    PlainNumber m = scan_plain(data + q + minus);
    if (m.length == 0)
      break;
    values[read++] = float(plain_value(m, minus));
    from = p;
    fromLine = line;
    at = q;
    negative = minus;
    n = m;
    p = q + minus + m.length;
    line = l;
  }
  if (read == 0)
    return 0;
  start = {fBase + from, fromLine};
  fLexemes->Reset();
  fLexemes->AppendShort(reinterpret_cast<const char*>(data + at), size_t(n.length + negative));
  fPos = p;
  fLine = line;
  set_plain_literal(*this, n, negative);
  fToken = QEV_TOKEN_NUMBER;
  return read;
}

int32 QEVtextLexer::_NextToken()
{
  for (;;) {
    int c = CurrentChar();
    if (c < 0)
      return QEV_TOKEN_END;
    uint8 code = fCodes[c];
    if (code == QEV_CLASS_DIGIT || c == '.')
      return LexPlainNumber() ? QEV_TOKEN_NUMBER : LexAnyNumber();
    if (c == '-') {
      Fwd();
      return LexPlainNumber() ? QEV_TOKEN_NUMBER : LexAnyNumber();
    }
    if (code == QEV_CLASS_LETTER)
      return LexIdentifier();
    if (code == QEV_CLASS_BLANK) {
      // The blanks in the window; CurrentChar reads on past its end.
      skip_blanks(fCodes, fData, fSize, fPos, fLine);
    } else if (!SkipComment(c))
      ProcessIllegal(c);
  }
}

bool QEVtextLexer::SkipComment(int)
{
  return false;
}

void QEVtextLexer::ProcessIllegal(int c)
{
  Skip();
  throw QEVillegalCharacter("", c);
}

void QEVtextLexer::SkipSpaces()
{
  do {
    uint64 p = fPos;
    int32 line = fLine;
    while (p < fSize && fCodes[fData[p]] == QEV_CLASS_BLANK) {
      if (fData[p] == '\n')
        line++;
      p++;
    }
    fPos = p;
    fLine = line;
  } while (fPos == fSize && Load(1));
}

void QEVtextLexer::SkipLine()
{
  while (fPos < fSize || Load(1)) {
    const void* newline = std::memchr(fData + fPos, '\n', size_t(fSize - fPos));
    if (newline != nullptr) {
      fPos = uint64(static_cast<const unsigned char*>(newline) - fData) + 1;
      fLine++;
      return;
    }
    fPos = fSize;
  }
}

int32 QEVtextLexer::ReadLine()
{
  uint64 length = 0;
  while (fPos < fSize || Load(1)) {
    const void* newline = std::memchr(fData + fPos, '\n', size_t(fSize - fPos));
    uint64 end = newline ? uint64(static_cast<const unsigned char*>(newline) - fData) : fSize;
    fLexemes->Append(reinterpret_cast<const char*>(fData + fPos), size_t(end - fPos));
    length += end - fPos;
    fPos = end;
    if (newline) {
      fPos++;
      fLine++;
      break;
    }
  }
  return int32(std::min<uint64>(length, uint64(std::numeric_limits<int32>::max())));
}

int32 QEVtextLexer::LexNumber()
{
  return LexPlainNumber() ? QEV_TOKEN_NUMBER : LexAnyNumber();
}

int32 QEVtextLexer::LexAnyNumber()
{
  // A number cut by the window's end is scanned again in a wider one.
  NumberScan scan = scan_number(fData, fSize, fPos);
  while (scan.cut && !WindowReachesEnd()) {
    Load((fSize - fPos) * 2 + 64);
    scan = scan_number(fData, fSize, fPos);
  }
  const unsigned char* d = fData;
  uint64 start = fPos;
  uint64 p = scan.end;
  if (scan.digits == 0) {
    fPos = p;
    throw QEVillegalCharacter("", CurrentChar());
  }
  uint64 mantissa = scan.mantissa;
  int32 significant = scan.significant;
  int32 fraction = scan.fraction;
  int32 exponent = scan.exponent;
  bool floating = scan.floating;
  bool exact = significant <= 19;

  // A sign taken by the caller (Fwd) is already in the lexeme.
  size_t before = fLexemes->Length();
  bool negative = before > 0 && fLexemes->Data()[before - 1] == '-';
  fLexemes->Append(reinterpret_cast<const char*>(d + start), size_t(p - start));
  fPos = p;

  if (!floating && exact && mantissa <= uint64(std::numeric_limits<int64>::max())) {
    SetIntegerLiteral(negative ? -int64(mantissa) : int64(mantissa));
    return QEV_TOKEN_NUMBER;
  }
  double value;
  if (!(exact && QEVexactDouble(mantissa, exponent - fraction, value))) {
    const char* begin = reinterpret_cast<const char*>(d + start);
    // Out of range: overflow when the decimal order is positive, else underflow.
    if (!QEVparseDouble(begin, begin + (p - start), value))
      value = int64(exponent) - fraction + significant > 0 ? std::numeric_limits<double>::infinity()
                                                           : 0.0;
  }
  SetFloatLiteral(negative ? -value : value);
  return QEV_TOKEN_NUMBER;
}

int32 QEVtextLexer::LexIdentifier()
{
  size_t before = fLexemes->Length();
  do {
    uint64 p = fPos;
    while (p < fSize
           && (fCodes[fData[p]] == QEV_CLASS_LETTER || fCodes[fData[p]] == QEV_CLASS_DIGIT))
      p++;
    fLexemes->Append(reinterpret_cast<const char*>(fData + fPos), size_t(p - fPos));
    fPos = p;
  } while (fPos == fSize && Load(1));
  SetWordLiteral();
  std::string_view word(fLexemes->Data() + before, fLexemes->Length() - before);
  int32 token = fTable.GetToken(word);
  return token >= 0 ? token : QEV_TOKEN_WORD;
}

int32 QEVtextLexer::LexWord()
{
  do {
    uint64 p = fPos;
    while (p < fSize && fCodes[fData[p]] != QEV_CLASS_BLANK)
      p++;
    fLexemes->Append(reinterpret_cast<const char*>(fData + fPos), size_t(p - fPos));
    fPos = p;
  } while (fPos == fSize && Load(1));
  SetWordLiteral();
  return QEV_TOKEN_WORD;
}

void QEVtextLexer::SetMarkOutside(const QEVtextMark& mark)
{
  uint64 position = std::min(mark.position, fInput->Size());
  fLine = mark.line;
  if (position >= fBase && position <= fBase + fSize) {
    fPos = position - fBase;
    return;
  }
  // Behind the window: read there again.
  uint64 held = fInput->Fill(position, 1);
  fData = fInput->Block();
  fBase = fInput->BlockOffset();
  fPos = position - fBase;
  fSize = fPos + held;
}

const char* QEVtextLexer::GetLexeme(int32 token) const
{
  if (const char* name = fTable.GetName(token))
    return name;
  // clang-format off
  switch (token) {
    case QEV_TOKEN_NUMBER: return "<number>";
    case QEV_TOKEN_WORD: return "<word>";
    case QEV_TOKEN_END: return "<end of input>";
    case QEV_LITERAL_INTEGER: return "<integer>";
    case QEV_LITERAL_FLOAT: return "<number>";
    case QEV_LITERAL_WORD: return "<word>";
    default: return "<unknown>";
  }
  // clang-format on
}
