#include "qev/QEVtextLexer.h"

#include "qev/QEVexception.h"
#include "qev/QEVnumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool is_decimal(const unsigned char* data, uint64 size, uint64 p)
{
  return p < size && data[p] >= '0' && data[p] <= '9';
}

}  // namespace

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
  fData = fInput->Data();
  fSize = fInput->Size();
  fPos = 0;
  fLine = 1;
  fToken = 0;
  fLiteralType = QEV_LITERAL_NONE;
  fInteger = 0;
  fFloat = 0.0;
  fLexemes->Reset();
  fNextCheck = std::min(fInput->Stride(), fSize);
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
  fNextCheck = fMonitor ? fMonitor->Check(fPos, fSize, fInput->Stride())
                        : std::numeric_limits<uint64>::max();
}

int32 QEVtextLexer::_NextToken()
{
  for (;;) {
    int c = CurrentChar();
    if (c < 0)
      return QEV_TOKEN_END;
    uint8 code = fCodes[c];
    if (code == QEV_CLASS_DIGIT || c == '.')
      return LexNumber();
    if (c == '-') {
      Fwd();
      return LexNumber();
    }
    if (code == QEV_CLASS_LETTER)
      return LexIdentifier();
    if (code == QEV_CLASS_BLANK)
      SkipSpaces();
    else if (!SkipComment(c))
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
  throw QEVillegalCharacter("QEVtextLexer::ProcessIllegal", c);
}

void QEVtextLexer::SkipSpaces()
{
  uint64 p = fPos;
  int32 line = fLine;
  while (p < fSize && fCodes[fData[p]] == QEV_CLASS_BLANK) {
    if (fData[p] == '\n')
      line++;
    p++;
  }
  fPos = p;
  fLine = line;
}

void QEVtextLexer::SkipLine()
{
  if (fPos >= fSize)
    return;
  const void* newline = std::memchr(fData + fPos, '\n', size_t(fSize - fPos));
  if (newline == nullptr) {
    fPos = fSize;
    return;
  }
  fPos = uint64(static_cast<const unsigned char*>(newline) - fData) + 1;
  fLine++;
}

int32 QEVtextLexer::ReadLine()
{
  if (fPos >= fSize)
    return 0;
  const void* newline = std::memchr(fData + fPos, '\n', size_t(fSize - fPos));
  uint64 end = newline ? uint64(static_cast<const unsigned char*>(newline) - fData) : fSize;
  uint64 length = end - fPos;
  fLexemes->Append(reinterpret_cast<const char*>(fData + fPos), size_t(length));
  fPos = end;
  if (newline) {
    fPos++;
    fLine++;
  }
  return int32(std::min<uint64>(length, uint64(std::numeric_limits<int32>::max())));
}

int32 QEVtextLexer::LexNumber()
{
  const unsigned char* d = fData;
  uint64 start = fPos;
  uint64 p = start;
  // Digits are gathered while scanning for the exact fast conversion.
  uint64 mantissa = 0;
  int32 significant = 0;
  int32 fraction = 0;
  bool floating = false;
  while (is_decimal(d, fSize, p)) {
    mantissa = mantissa * 10 + (d[p++] - '0');
    significant += mantissa != 0;
  }
  uint64 digits = p - start;
  if (p < fSize && d[p] == '.') {
    floating = true;
    p++;
    uint64 fractionStart = p;
    while (is_decimal(d, fSize, p)) {
      mantissa = mantissa * 10 + (d[p++] - '0');
      significant += mantissa != 0;
    }
    fraction = int32(std::min<uint64>(p - fractionStart, 1000));
    digits += p - fractionStart;
  }
  if (digits == 0) {
    fPos = p;
    throw QEVillegalCharacter("QEVtextLexer::LexNumber", CurrentChar());
  }
  int32 exponent = 0;
  bool exact = significant <= 19;
  if (p < fSize && (d[p] == 'e' || d[p] == 'E')) {
    uint64 q = p + 1;
    bool negativeExponent = q < fSize && d[q] == '-';
    if (q < fSize && (d[q] == '+' || d[q] == '-'))
      q++;
    if (is_decimal(d, fSize, q)) {
      floating = true;
      while (is_decimal(d, fSize, q)) {
        if (exponent < 100000)
          exponent = exponent * 10 + (d[q] - '0');
        q++;
      }
      if (negativeExponent)
        exponent = -exponent;
      p = q;
    }
  }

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
  uint64 start = fPos;
  uint64 p = start;
  while (p < fSize && (fCodes[fData[p]] == QEV_CLASS_LETTER || fCodes[fData[p]] == QEV_CLASS_DIGIT))
    p++;
  size_t before = fLexemes->Length();
  fLexemes->Append(reinterpret_cast<const char*>(fData + start), size_t(p - start));
  fPos = p;
  SetWordLiteral();
  std::string_view word(fLexemes->Data() + before, fLexemes->Length() - before);
  int32 token = fTable.GetToken(word);
  return token >= 0 ? token : QEV_TOKEN_WORD;
}

int32 QEVtextLexer::LexWord()
{
  uint64 start = fPos;
  uint64 p = start;
  while (p < fSize && fCodes[fData[p]] != QEV_CLASS_BLANK)
    p++;
  fLexemes->Append(reinterpret_cast<const char*>(fData + start), size_t(p - start));
  fPos = p;
  SetWordLiteral();
  return QEV_TOKEN_WORD;
}

void QEVtextLexer::SetMark(const QEVtextMark& mark)
{
  fPos = std::min(mark.position, fSize);
  fLine = mark.line;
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

void QEVtextLexer::SetIntegerLiteral(int64 value)
{
  fLiteralType = QEV_LITERAL_INTEGER;
  fInteger = value;
  fFloat = double(value);
}

void QEVtextLexer::SetFloatLiteral(double value)
{
  fLiteralType = QEV_LITERAL_FLOAT;
  fFloat = value;
  fInteger = 0;
}
