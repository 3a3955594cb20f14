/*
 * Reads the arguments of one statement with a cursor that moves forward over text owned by the
 * caller. Number and Integer skip blanks, then move the cursor only past what they accept, so a
 * caller can try a number and, when that fails, still quote the word in its message. Corner is
 * built on Integer and Take; NextIsNumber and Found look ahead and put the cursor back.
 */
#include "addons/obj/ObjStatement.h"

#include "qev/QEVnumber.h"

#include <cmath>

bool ObjStatement::Number(float& value, bool loose)
{
  SkipBlanks();
  const char* p = fAt;
  bool negative = p < fEnd && *p == '-';
  if (p < fEnd && (*p == '-' || *p == '+'))
    p++;
  // Significant digits gathered for the exact conversion of plain decimals.
  uint64 mantissa = 0;
  int32 significant = 0;
  int32 scale = 0;
  bool digits = false;
  bool exact = true;
  for (; p < fEnd && uint8(*p - '0') <= 9; p++) {
    digits = true;
    if (mantissa == 0 && *p == '0')
      continue;
    // 19 digits fit in a uint64 (at most 9999999999999999999, below 2^64); a longer number goes to
    // the full conversion.
    if (significant < 19) {
      mantissa = mantissa * 10 + uint64(*p - '0');
      significant++;
    } else {
      exact = false;
    }
  }
  if (p < fEnd && *p == '.') {
    for (p++; p < fEnd && uint8(*p - '0') <= 9; p++) {
      digits = true;
      if (mantissa == 0 && *p == '0') {
        // Zeros before the first significant digit only shift the scale: "0.05" ends as mantissa
        // 5, scale -2, that is 5 * 10^-2.
        scale--;
        continue;
      }
      if (significant < 19) {
        mantissa = mantissa * 10 + uint64(*p - '0');
        significant++;
        scale--;
      } else {
        exact = false;
      }
    }
  }
  if (!digits)
    return false;
  if (p < fEnd && (*p == 'e' || *p == 'E')) {
    // An exponent goes to the full conversion; an "e" without digits ends
    // the number before it.
    const char* mark = p++;
    if (p < fEnd && (*p == '-' || *p == '+'))
      p++;
    const char* digit = p;
    while (p < fEnd && uint8(*p - '0') <= 9)
      p++;
    if (p == digit)
      p = mark;
    else
      exact = false;
  }
  const char* numberEnd = p;
  if (!EndsHere(p)) {
    if (!loose)
      return false;
    while (!EndsHere(p))
      p++;
  }
  double number;
  if (!exact || !QEVexactDouble(mantissa, scale, number)) {
    if (!QEVparseDouble(fAt, numberEnd, number))
      return false;
  } else if (negative) {
    number = -number;
  }
  float single = float(number);
  if (!std::isfinite(single))
    return false;
  value = single;
  // The view points into the statement's text, so it holds only as long as that text does.
  if (numberEnd != p && fLoose.empty())
    fLoose = std::string_view(fAt, size_t(p - fAt));
  fAt = p;
  return true;
}

bool ObjStatement::Integer(int64& value)
{
  SkipBlanks();
  const char* p = fAt;
  bool negative = p < fEnd && *p == '-';
  if (p < fEnd && (*p == '-' || *p == '+'))
    p++;
  const char* first = p;
  int64 number = 0;
  for (; p < fEnd && uint8(*p - '0') <= 9; p++) {
    // 18 digits stay within int64; a longer run is refused, leading zeros included.
    if (p - first >= 18)
      return false;
    number = number * 10 + (*p - '0');
  }
  if (p == first || !(EndsHere(p) || *p == '/'))
    return false;
  value = negative ? -number : number;
  fAt = p;
  return true;
}

std::string_view ObjStatement::Word()
{
  SkipBlanks();
  const char* start = fAt;
  while (!EndsHere(fAt))
    fAt++;
  return std::string_view(start, size_t(fAt - start));
}

std::string_view ObjStatement::Rest()
{
  SkipBlanks();
  const char* end = fEnd;
  while (end > fAt && (end[-1] == ' ' || end[-1] == '\t'))
    end--;
  std::string_view rest(fAt, size_t(end - fAt));
  fAt = fEnd;
  return rest;
}

bool ObjStatement::NextIsNumber()
{
  const char* at = fAt;
  float ignored;
  // Float is strict and so leaves Loose() alone; only the cursor needs restoring.
  bool number = Float(ignored);
  fAt = at;
  return number;
}

std::string ObjStatement::Found()
{
  const char* at = fAt;
  std::string_view word = Word();
  fAt = at;
  if (word.empty())
    return "the end of the line";
  return "'" + std::string(word.substr(0, 40)) + "'";
}

bool ObjStatement::Corner(int64& v, int64& vt, int64& vn)
{
  vt = vn = 0;
  if (!Integer(v))
    return false;
  // Integer skips blanks, so the end of the word is tested before it: without that, "1/ 2" would
  // take the next corner's 2 as this one's vt. "1//3" takes both slashes and goes straight to vn.
  if (!Take('/') || AtWordEnd())
    return true;
  if (!Take('/')) {
    if (!Integer(vt))
      return false;
    if (!Take('/') || AtWordEnd())
      return true;
  }
  return AtWordEnd() || Integer(vn);
}
