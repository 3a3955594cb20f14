#include "addons/dxf/LexerDxf.h"

#include "addons/dxf/DxfFormat.h"
#include "qev/QEVexception.h"
#include "qev/QEVnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// atol and atof of the value, without their undefined overflow or the
// locale's decimal point: the longest leading number, 0 when there is none.
int64 IntegerValue(const char* text, size_t length)
{
  int64 value = 0;
  auto [end, error] = std::from_chars(text, text + length, value);
  if (error == std::errc::result_out_of_range)
    return text[0] == '-' ? std::numeric_limits<int64>::min() : std::numeric_limits<int64>::max();
  return end == text ? 0 : value;
}

double FloatValue(const char* text, size_t length)
{
  double value = 0.0;
  auto [end, error] = std::from_chars(text, text + length, value);
  if (error == std::errc::result_out_of_range) {
    std::string digits(text, length);
    bool tiny = digits.find("e-") != std::string::npos || digits.find("E-") != std::string::npos;
    double huge = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return tiny ? 0.0 : huge;
  }
  return end == text ? 0.0 : value;
}

// Lengths from 31 on share a bit.
uint32 LengthBit(size_t length)
{
  return 1u << std::min<size_t>(length, 31);
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

}  // namespace

LexerDxf::LexerDxf(int32 bufferSize, QEVlexemeBuffer* lexemes) : QEVtextLexer(bufferSize, lexemes)
{
  SetDefaultScan(false);
}

void LexerDxf::SetLexemes()
{
  for (const DxfKeyword& keyword : kDxfKeywords) {
    GetLexemeTable().AddItem(QEVlexeme(keyword.text, keyword.token));
    fKeywordLengths[static_cast<unsigned char>(keyword.text[0])] |=
        LengthBit(std::strlen(keyword.text));
  }
}

bool LexerDxf::MayBeKeyword(const char* text, size_t length) const
{
  return length > 0
         && (fKeywordLengths[static_cast<unsigned char>(text[0])] & LengthBit(length)) != 0;
}

int32 LexerDxf::_NextToken()
{
  int32 token;
  if (ReadGroupInBlock(token))
    return token;
  SkipSpaces();
  if (AtEnd()) {
    fGroupCode = DXF_CODE_ENTITY;
    GetLexemeBuffer()->Append("EOF", 3);
    SetWordLiteral();
    return DXF_EOF;
  }
  ReadGroupCode();
  SkipLine();
  return ReadValue();
}

// Nearly every group is blanks, a few digits alone on a line, and a plain
// number or a word: read straight from the input's block when the code
// line lies in it, the number too when its line does. False, with nothing
// taken, for anything else, which the character-by-character path reads.
inline __attribute__((always_inline)) bool LexerDxf::ReadGroupInBlock(int32& token)
{
  const QEVbufferedInput* input = GetBufferedInput();
  QEVtextMark mark = GetMark();
  if (mark.position < input->BlockOffset() || mark.position >= input->BlockEnd())
    return false;
  const unsigned char* text = input->Block() + (mark.position - input->BlockOffset());
  uint64 held = input->BlockEnd() - mark.position;
  uint64 p = 0;
  int32 line = mark.line;
  for (; p < held && GetCharCode(text[p]) == QEV_CLASS_BLANK; p++)
    line += text[p] == '\n';
  long code = 0;
  uint64 first = p;
  for (uint64 stop = std::min(held, p + 6); p < stop && IsDigit(char(text[p])); p++)
    code = code * 10 + (text[p] - '0');
  if (p + 1 < held && text[p] == '\r')
    p++;
  if (p == first || p >= held || text[p] != '\n')
    return false;
  p++;
  line++;
  for (; p < held && text[p] != '\n' && GetCharCode(text[p]) == QEV_CLASS_BLANK; p++) {
  }
  fGroupCode = code;
  uint64 end = p;
  if (ReadPlainNumber(text, held, end)) {
    const char* number = reinterpret_cast<const char*>(text + p);
    if (held - p >= QEVlexemeBuffer::kShortCopy)
      GetLexemeBuffer()->AppendShort(number, size_t(end - p));
    else
      GetLexemeBuffer()->Append(number, size_t(end - p));
    // The line end stays for the next group's blank skip; a carriage
    // return before it is taken, as after a scanned number.
    end += text[end] == '\r';
    SetMark({mark.position + end, line});
    token = DXF_NUMBER;
    return true;
  }
  if (const unsigned char* newline = WordLine(text + p, held - p)) {
    // As the line path reads a word: the line without its line end, which
    // stays for the next group.
    size_t length = size_t(newline - (text + p));
    if (length > 0 && newline[-1] == '\r')
      length--;
    GetLexemeBuffer()->Append(reinterpret_cast<const char*>(text + p), length);
    SetMark({mark.position + uint64(newline - text), line});
    token = ClassifyValue();
    return true;
  }
  SetMark({mark.position + p, line});
  token = ReadValue();
  return true;
}

// The line end of a value held whole that no number scan can take whole:
// it holds a character no number has. Null for anything else.
const unsigned char* LexerDxf::WordLine(const unsigned char* text, uint64 held)
{
  const auto* newline = static_cast<const unsigned char*>(std::memchr(text, '\n', size_t(held)));
  if (newline == nullptr)
    return nullptr;
  const unsigned char* end = newline > text && newline[-1] == '\r' ? newline - 1 : newline;
  for (const unsigned char* c = text; c < end; c++) {
    if (!IsDigit(char(*c)) && *c != '.' && *c != '-' && *c != '+' && *c != 'e' && *c != 'E')
      return newline;
  }
  return nullptr;
}

// A value line that is only [-]digits[.digits], within the held text and
// few enough digits for the scanner's exact conversion: its literal is
// set, and `at` moves to its end. Otherwise nothing is set.
inline __attribute__((always_inline)) bool LexerDxf::ReadPlainNumber(const unsigned char* text,
                                                                     uint64 held, uint64& at)
{
  uint64 p = at;
  bool negative = p < held && text[p] == '-';
  p += negative;
  uint64 mantissa = 0;
  // At most 18 digits, the point between them not counted.
  uint64 first = p;
  for (uint64 stop = std::min(held, p + 18); p < stop && IsDigit(char(text[p])); p++)
    mantissa = mantissa * 10 + (text[p] - '0');
  if (p == first)
    return false;
  int fraction = 0;
  bool floating = p < held && text[p] == '.';
  if (floating) {
    uint64 point = ++p;
    for (uint64 stop = std::min(held, first + 19); p < stop && IsDigit(char(text[p])); p++)
      mantissa = mantissa * 10 + (text[p] - '0');
    fraction = int(p - point);
  }
  uint64 end = p;
  if (p < held && text[p] == '\r')
    p++;
  if (p >= held || text[p] != '\n')
    return false;
  if (!floating) {
    SetIntegerLiteral(negative ? -int64(mantissa) : int64(mantissa));
  } else {
    double value;
    if (!QEVexactDouble(mantissa, -fraction, value))
      return false;
    SetFloatLiteral(negative ? -value : value);
  }
  at = end;
  return true;
}

// A code line the block path does not take: at the block's end, with
// blanks after the code, or no plain code at all.
void LexerDxf::ReadGroupCode()
{
  int c = CurrentChar();
  int32 token;
  if (IsDigit(char(c)) || c == '.') {
    token = LexNumber();
  } else if (c == '-' && IsDigit(char(CharAt(1)))) {
    Fwd();
    token = LexNumber();
  } else {
    token = LexWord();
  }
  if (token != DXF_NUMBER || GetLiteralType() != QEV_LITERAL_INTEGER) {
    std::string found = GetStringLiteral();
    throw QEVmismatchToken("LexerDxf::_NextToken", DXF_NUMBER, "<int>", token, GetLexeme(token),
                           found.c_str());
  }
  fGroupCode = long(GetIntegerLiteral());
  GetLexemeBuffer()->Reset();
}

// The value line without its line end, which the next group's blank skip
// takes: errors about this group then name the line of its value. A number
// is converted as it is scanned; only a line that is no plain number is
// taken whole and classified character by character.
int32 LexerDxf::ReadValue()
{
  for (int c = CurrentChar(); c >= 0 && c != '\n' && GetCharCode(c) == QEV_CLASS_BLANK;
       c = CurrentChar())
    Skip();
  if (StartsNumber()) {
    if (CurrentChar() == '-')
      Fwd();
    LexNumber();
    if (AtValueEnd() && (GetLiteralType() == QEV_LITERAL_INTEGER || HasFloatMark()))
      return DXF_NUMBER;
  }
  QEVtextMark start = GetMark();
  ReadLine();
  QEVtextMark end = GetMark();
  if (end.line != start.line)
    SetMark({end.position - 1, start.line});
  QEVlexemeBuffer* value = GetLexemeBuffer();
  if (value->Length() > 0 && value->Data()[value->Length() - 1] == '\r')
    value->Truncate(value->Length() - 1);
  return ClassifyValue();
}

// A digit, or a point or a minus sign before one.
bool LexerDxf::StartsNumber() const
{
  int ahead = CurrentChar() == '-' ? 1 : 0;
  int c = CharAt(ahead);
  return IsDigit(char(c)) || (c == '.' && IsDigit(char(CharAt(ahead + 1))));
}

// The number ran to the line's end (a carriage return before it taken).
bool LexerDxf::AtValueEnd()
{
  int c = CurrentChar();
  if (c == '\r' && (CharAt(1) == '\n' || CharAt(1) < 0)) {
    Skip();
    c = CurrentChar();
  }
  return c < 0 || c == '\n';
}

// Digits too many for an integer read as floating by the scan, but stay an
// integer by the character rule.
bool LexerDxf::HasFloatMark()
{
  QEVlexemeBuffer* value = GetLexemeBuffer();
  for (size_t i = 0; i < value->Length(); i++) {
    char c = value->Data()[i];
    if (c == '.' || c == 'e' || c == 'E')
      return true;
  }
  return false;
}

LexerDxf::ValueKind LexerDxf::KindOf(const char* text, size_t length)
{
  if (length == 0)
    return kWord;
  ValueKind kind = IsDigit(text[0]) || text[0] == '-' ? kInteger
                   : text[0] == '.'                   ? kFloating
                                                      : kWord;
  for (size_t i = 0; i < length && kind != kWord; i++) {
    char c = text[i];
    bool digit = IsDigit(c);
    if (kind == kInteger) {
      if (c == '.' || c == 'e' || c == 'E')
        kind = kFloating;
      else if (!digit && c != '-')
        kind = kWord;
    } else if (!digit && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
      kind = kWord;
    }
  }
  return kind;
}

int32 LexerDxf::ClassifyValue()
{
  QEVlexemeBuffer* value = GetLexemeBuffer();
  const char* text = value->String();
  size_t length = value->Length();
  switch (KindOf(text, length)) {
    case kInteger:
      SetIntegerLiteral(IntegerValue(text, length));
      return DXF_NUMBER;
    case kFloating:
      SetFloatLiteral(FloatValue(text, length));
      return DXF_NUMBER;
    case kWord:
      break;
  }
  SetWordLiteral();
  if (!MayBeKeyword(text, length))
    return DXF_WORD;
  // Entities come in runs of one kind: the last keyword saves the lookup.
  std::string_view word(text, length);
  if (fLastKeywordToken >= 0 && word == fLastKeyword)
    return fLastKeywordToken;
  int32 keyword = GetLexemeTable().GetToken(word);
  if (keyword < 0)
    return DXF_WORD;
  fLastKeyword.assign(word);
  fLastKeywordToken = keyword;
  return keyword;
}
