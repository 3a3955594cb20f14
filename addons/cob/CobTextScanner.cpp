/*
 * Cuts the text of one chunk into words and numbers by moving fPos forward. Word takes the run up
 * to the next separator; Peek, Expect, Float and Int build on it, while RestOfLine works on raw
 * characters and so keeps spaces and commas. Words are views into the text, which must outlive
 * them.
 */
#include "addons/cob/CobTextScanner.h"

#include "qev/QEVexception.h"

#include <charconv>
#include <cmath>

namespace {

bool IsSeparator(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '<' || c == '>';
}

}  // namespace

void CobTextScanner::SkipSeparators()
{
  while (fPos < fText.size() && IsSeparator(fText[fPos]))
    fPos++;
}

std::string_view CobTextScanner::Word()
{
  SkipSeparators();
  size_t start = fPos;
  while (fPos < fText.size() && !IsSeparator(fText[fPos]))
    fPos++;
  return fText.substr(start, fPos - start);
}

bool CobTextScanner::Peek(std::string_view word)
{
  size_t start = fPos;
  bool found = Word() == word;
  fPos = start;
  return found;
}

void CobTextScanner::Expect(std::string_view word)
{
  std::string_view found = Word();
  if (found != word)
    Fail("'" + std::string(word) + "'", found);
}

float CobTextScanner::Float()
{
  std::string_view word = Word();
  float value = 0.0f;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character that does not fit, so the end test refuses "12abc";
  // isfinite refuses "inf" and "nan", which from_chars accepts.
  if (word.empty() || error != std::errc() || end != word.data() + word.size()
      || !std::isfinite(value))
    Fail("a number", word);
  return value;
}

int64 CobTextScanner::Int()
{
  std::string_view word = Word();
  int64 value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size())
    Fail("an integer", word);
  return value;
}

std::string_view CobTextScanner::RestOfLine()
{
  // Line feeds are not skipped here: at the end of a line the result is empty, not the next line.
  while (fPos < fText.size() && (fText[fPos] == ' ' || fText[fPos] == '\t'))
    fPos++;
  size_t start = fPos;
  while (fPos < fText.size() && fText[fPos] != '\n')
    fPos++;
  size_t end = fPos;
  while (end > start && (fText[end - 1] == '\r' || fText[end - 1] == ' '))
    end--;
  return fText.substr(start, end - start);
}

void CobTextScanner::Fail(const std::string& expected, std::string_view found) const
{
  std::string what = fWhere + ": expected " + expected + ", found ";
  what += found.empty() ? std::string("the end of the chunk")
                        : "'" + std::string(found.substr(0, 40)) + "'";
  throw QEVparserException(QEV_ERR_MISMATCH_TOKEN, what.c_str());
}
