/*
 * Serves the body from a window of the input: fPos to fEnd are the bytes read but not yet used,
 * and fBase is the input offset of the buffer's first byte. Refill and Skip move the window and
 * must keep Offset() true, as Left(), MarkValue and Fail rest on it. Text numbers try ParsePlain
 * first and fall back on ParseWord, which gives the value or fails.
 */
#include "addons/ply/PlyInput.h"

#include "qev/QEVexception.h"
#include "qev/QEVnumber.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a read costs little per byte, small beside any scene.
const size_t kBlock = 1 << 20;

}  // namespace

PlyInput::PlyInput(QEVbinParser& parser, int32 line)
    : fParser(parser),
      fBuffer(kBlock),
      fPos(fBuffer.data()),
      fEnd(fBuffer.data()),
      fBase(uint64(parser.GetPosition())),
      fSize(parser.GetInputSize()),
      fLine(line)
{
}

bool PlyInput::Refill(size_t n)
{
  size_t kept = size_t(fEnd - fPos);
  if (kept >= n)
    return true;
  uint64 unread = fParser.GetInput()->Remaining();
  if (unread == 0)
    return false;
  // Taken before the resize, which may move the buffer and leave fPos and fEnd dangling until they
  // are set again below.
  size_t at = size_t(fPos - fBuffer.data());
  fBase += at;
  if (fBuffer.size() < n)
    fBuffer.resize(n);
  std::memmove(fBuffer.data(), fBuffer.data() + at, kept);
  size_t want = size_t(std::min<uint64>(fBuffer.size() - kept, unread));
  fParser.ReadBytes(fBuffer.data() + kept, want);
  fPos = fBuffer.data();
  fEnd = fPos + kept + want;
  // Even when this is false the bytes that were read stay in the window; SkipBlanks relies on that
  // near the end of the input.
  return kept + want >= n;
}

void PlyInput::Skip(uint64 n)
{
  uint64 held = uint64(fEnd - fPos);
  if (n <= held) {
    fPos += n;
    return;
  }
  // Must come before the pointers are reset, as Offset() reads fPos. With 10 bytes held and n =
  // 25, the parser skips the other 15.
  fBase = Offset() + n;
  fParser.SkipBytes(int64(n - held));
  fPos = fEnd = fBuffer.data();
}

const char* PlyInput::ParsePlain(const char* p, const char* end, double& value)
{
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+'))
    negative = *p++ == '-';
  uint64 mantissa = 0;
  // For "12.50e1" the mantissa is 1250 and digits is 4; the exponent goes to -2 for the fraction,
  // then to -1, giving 125.
  int32 digits = 0, exponent = 0;
  for (; p < end && unsigned(*p - '0') <= 9; p++, digits++)
    mantissa = mantissa * 10 + unsigned(*p - '0');
  if (p < end && *p == '.') {
    for (p++; p < end && unsigned(*p - '0') <= 9; p++, digits++, exponent--)
      mantissa = mantissa * 10 + unsigned(*p - '0');
  }
  // More digits than 19 may have wrapped the mantissa.
  if (digits == 0 || digits > 19)
    return nullptr;
  if (p < end && (*p == 'e' || *p == 'E')) {
    p++;
    bool down = false;
    if (p < end && (*p == '-' || *p == '+'))
      down = *p++ == '-';
    int32 e = 0, eDigits = 0;
    for (; p < end && unsigned(*p - '0') <= 9 && eDigits < 4; p++, eDigits++)
      e = e * 10 + int32(*p - '0');
    if (eDigits == 0 || (p < end && unsigned(*p - '0') <= 9))
      return nullptr;
    exponent += down ? -e : e;
  }
  if (!QEVexactDouble(mantissa, exponent, value))
    return nullptr;
  if (negative)
    value = -value;
  return p;
}

const char* PlyInput::ParseWord(double& value)
{
  const char* begin = reinterpret_cast<const char*>(fPos);
  const char* end = begin;
  const char* last = reinterpret_cast<const char*>(fEnd);
  while (end < last && !IsBlank(*end))
    end++;
  // SkipBlanks has already asked for kMaxNumberBytes, so a word reaching the window's end with
  // input still unread counts as too long.
  if (size_t(end - begin) > ply::kMaxNumberBytes
      || (end == last && fParser.GetInput()->Remaining() > 0))
    Fail(QEV_ERR_MISMATCH_LENGTH,
         "a number of more than " + std::to_string(ply::kMaxNumberBytes) + " characters");
  if (!QEVparseDouble(begin, end, value)) {
    std::string word(begin, size_t(std::min<ptrdiff_t>(end - begin, 40)));
    Fail(QEV_ERR_MISMATCH_LITERAL, "expected a number, found '" + word + "'");
  }
  return end;
}

void PlyInput::FailValue(int32 code, const std::string& text)
{
  // Steps back to the value's first byte, but never before the buffer's start.
  size_t back = size_t(std::min<uint64>(Offset() - fValueAt, uint64(fPos - fBuffer.data())));
  fPos -= back;
  Fail(code, text);
}

void PlyInput::Fail(int32 code, const std::string& text)
{
  QEVbinBufferedInput* input = fParser.GetInput();
  uint64 at = std::min(Offset(), input->Size());
  input->Rewind();
  input->SkipBytes(int64(at), "PlyInput::Fail");
  std::string line = fText ? "line " + std::to_string(fLine) + ": " : "";
  if (fElement != nullptr)
    line += "element '" + std::string(fElement) + "' record " + std::to_string(*fRecord) + ": ";
  line += text;
  throw QEVparserException(code, line.c_str());
}
