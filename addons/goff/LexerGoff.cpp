/*
 * Tells words, numbers, blanks and comments apart for the text form, and takes big-endian words in
 * blocks for the binary one. MoreOnLine, SkipToWord and SkipComment move the read position, while
 * WordsOnLine, CountsLineFollows and PeekWord only look ahead, so a caller can decide first and
 * then take characters with SkipChars.
 */
#include "addons/goff/LexerGoff.h"

namespace {

bool IsLineBlank(int c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

LexerGoff::LexerGoff(int32 bufferSize) : QEVtextLexer(bufferSize) {}

bool LexerGoff::SkipComment(int c)
{
  if (c != '#')
    return false;
  SkipLine();
  return true;
}

bool LexerGoff::MoreOnLine()
{
  int c = CurrentChar();
  while (IsLineBlank(c)) {
    Skip();
    c = CurrentChar();
  }
  return c >= 0 && c != '\n' && c != '#';
}

int32 LexerGoff::WordsOnLine(int32 most)
{
  int32 count = 0;
  uint64 at = 0;
  for (;;) {
    int c = CharAt(at);
    while (IsLineBlank(c))
      c = CharAt(++at);
    // Tested before the next word is counted, so a long line is not scanned beyond its first
    // `most` words.
    if (count == most || c < 0 || c == '\n' || c == '#')
      return count;
    while (c >= 0 && c != '#' && GetCharCode(c) != QEV_CLASS_BLANK)
      c = CharAt(++at);
    count++;
  }
}

bool LexerGoff::SkipToWord(uint64 limit)
{
  bool comment = false;
  while (uint64(GetPosition()) < limit) {
    int c = CurrentChar();
    if (c < 0)
      return false;
    if (comment || c == '#' || GetCharCode(c) == QEV_CLASS_BLANK) {
      // The line feed that ends a comment clears the flag and is itself skipped.
      comment = (comment || c == '#') && c != '\n';
      Skip();
    } else {
      return true;
    }
  }
  return false;
}

bool LexerGoff::CountsLineFollows()
{
  int32 numbers = 0;
  uint64 at = 0;
  for (;;) {
    int c = CharAt(at);
    while (IsLineBlank(c))
      c = CharAt(++at);
    if (c < 0 || c == '\n' || c == '#')
      return numbers == 2 || numbers == 3;
    // A fourth number fails at once: "8 6 12" passes, "8 6 12 1" does not.
    if (GetCharCode(c) != QEV_CLASS_DIGIT || ++numbers > 3)
      return false;
    while (GetCharCode(c) == QEV_CLASS_DIGIT)
      c = CharAt(++at);
    if (c >= 0 && c != '#' && GetCharCode(c) != QEV_CLASS_BLANK)
      return false;
  }
}

std::string LexerGoff::PeekWord(size_t most)
{
  std::string word;
  for (uint64 i = 0; i < most; i++) {
    int c = CharAt(i);
    if (c < 0 || c == '#' || GetCharCode(c) == QEV_CLASS_BLANK)
      break;
    word += char(c);
  }
  return word;
}

void LexerGoff::SkipChars(size_t count)
{
  for (size_t i = 0; i < count; i++)
    Skip();
}

bool LexerGoff::ReadBigWords(uint32* words, int32 count)
{
  uint64 bytes = uint64(count) * 4;
  // A count of 0 succeeds without reaching `bytes - 1`, which would wrap; a negative count fails.
  // Looking at the last byte is enough, as the others come before it.
  if (count <= 0 || CharAt(bytes - 1) < 0)
    return count == 0;
  for (int32 i = 0; i < count; i++) {
    uint64 at = uint64(i) * 4;
    // Bytes 00 00 01 02 give 258.
    words[i] = uint32(CharAt(at)) << 24 | uint32(CharAt(at + 1)) << 16 | uint32(CharAt(at + 2)) << 8
               | uint32(CharAt(at + 3));
  }
  QEVtextMark mark = GetMark();
  mark.position += bytes;
  SetMark(mark);
  return true;
}
