#include "addons/stl/StlForm.h"

#include "addons/stl/StlFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool IsBlank(unsigned char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Control characters other than blanks never appear in an ASCII file;
// bytes from 128 on may (names in a local encoding).
bool IsText(const unsigned char* head, size_t length)
{
  for (size_t i = 0; i < length; i++) {
    unsigned char c = head[i];
    if ((c < 32 && !IsBlank(c)) || c == 127)
      return false;
  }
  return true;
}

// Whether the word at `at` is `word` in any case, followed by a blank or by
// the end of the file. A head that is not the whole file may cut the word:
// then the part seen must agree.
bool WordAt(const unsigned char* head, size_t length, bool whole, size_t at, const char* word)
{
  size_t n = std::strlen(word);
  for (size_t i = 0; i < n; i++) {
    if (at + i >= length)
      return !whole;
    unsigned char c = head[at + i];
    if ((c | 0x20) != static_cast<unsigned char>(word[i]))
      return false;
  }
  return at + n >= length || IsBlank(head[at + n]);
}

size_t SkipBlanks(const unsigned char* head, size_t length, size_t at)
{
  while (at < length && IsBlank(head[at]))
    at++;
  return at;
}

// "solid", its name to the end of the line, then a facet, the end of the
// solid, or nothing more.
bool IsAsciiStart(const unsigned char* head, size_t length, bool whole)
{
  size_t at = SkipBlanks(head, length, 0);
  if (at >= length || !WordAt(head, length, whole, at, kStlKeywords[0]))
    return false;
  const void* eol = std::memchr(head + at, '\n', length - at);
  if (eol == nullptr)
    return true;
  at = SkipBlanks(head, length, size_t(static_cast<const unsigned char*>(eol) - head));
  return at >= length || WordAt(head, length, whole, at, "facet")
         || WordAt(head, length, whole, at, "endsolid");
}

float FloatAt(const unsigned char* p)
{
  uint32 bits = uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// Whether a float read from the file is a number a model could hold: zero,
// or of a size between the very small and the very large. Integers and text
// read as floats mostly are not.
bool IsPlausible(float v)
{
  float size = std::fabs(v);
  return size == 0.0f || (size >= 1e-30f && size <= 1e9f);
}

// The facets the head holds, when the file says it has some: plausible
// numbers, each normal unset or of unit length, and some facet with an
// area. Bytes of another format read as floats almost never pass.
bool LooksLikeFacets(const unsigned char* facets, size_t length, uint32 count)
{
  size_t held = std::min(length / size_t(stl::kFacetSize), size_t(count));
  if (held == 0)
    return false;
  bool anyArea = false;
  for (size_t f = 0; f < held; f++) {
    float v[stl::kFacetFloats];
    for (int32 i = 0; i < stl::kFacetFloats; i++) {
      v[i] = FloatAt(facets + f * size_t(stl::kFacetSize) + size_t(4 * i));
      if (!IsPlausible(v[i]))
        return false;
    }
    float length2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (length2 != 0.0f && (length2 < 0.81f || length2 > 1.21f))
      return false;
    float ax = v[6] - v[3], ay = v[7] - v[4], az = v[8] - v[5];
    float bx = v[9] - v[3], by = v[10] - v[4], bz = v[11] - v[5];
    float cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    anyArea = anyArea || cx != 0.0f || cy != 0.0f || cz != 0.0f;
  }
  return anyArea;
}

}  // namespace

StlForm DetectStlForm(const unsigned char* head, size_t length, uint64 size)
{
  bool text = IsText(head, length);
  bool asciiStart = length > 0 && IsAsciiStart(head, length, length == size);
  if (text && asciiStart)
    return StlForm::kAscii;
  if (size >= uint64(stl::kFacetsStart) && length >= size_t(stl::kFacetsStart)) {
    uint32 count =
        uint32(head[80]) | uint32(head[81]) << 8 | uint32(head[82]) << 16 | uint32(head[83]) << 24;
    if (uint64(stl::kFacetsStart) + uint64(count) * uint64(stl::kFacetSize) == size)
      return StlForm::kBinary;
    if (!text
        && LooksLikeFacets(head + stl::kFacetsStart, length - size_t(stl::kFacetsStart), count))
      return StlForm::kBinary;
  }
  // Text that starts as an ASCII file does, with a stray control character:
  // a damaged ASCII file, whose parse names the place.
  return asciiStart ? StlForm::kAscii : StlForm::kNone;
}
