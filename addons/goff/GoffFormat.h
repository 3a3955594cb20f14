#pragma once

#include "platform/support/SupportDefs.h"

#include <string_view>

namespace goff {

// What the first word of a file says about its vertices:
// [ST][C][N][4][n]OFF, the prefixes in that order, each at most once.
struct Keyword {
  bool textures = false;     // ST: s t after each vertex
  bool colors = false;       // C: a colour after each vertex
  bool normals = false;      // N: a normal after each vertex
  bool homogeneous = false;  // 4: a w after each position
  bool dimension = false;    // n: the dimension follows the keyword
};

// The keyword at the start of word; false when word does not begin with one.
// `length` is how many characters it took: a count may follow it unspaced
// ("OFF8 6 0", as some converters write it).
bool ParseKeyword(std::string_view word, Keyword& keyword, size_t& length);

// The longest keyword, "STCN4nOFF", and a margin: a first word longer than
// this is no keyword.
inline constexpr size_t kLongestKeyword = 9;

// How far into a file its format check looks for the keyword, past blank
// and comment lines.
inline constexpr uint64 kHeadBytes = 64 * 1024;

// The name of files that may leave the keyword out.
inline constexpr std::string_view kSuffix = ".off";

// The word after the keyword on its line that makes the rest binary.
inline constexpr std::string_view kBinary = "BINARY";

// The only dimension read: nOFF files must give 3.
inline constexpr long kDimension = 3;

// The fewest bytes a text vertex component ("0" and a blank) and a text face
// (its corner count and a blank) take, to bound counts by the input left.
inline constexpr int64 kTextNumberBytes = 2;
inline constexpr int64 kTextFaceBytes = 2;
// The binary form: 32-bit words; a face is at least its corner count and
// its colour count.
inline constexpr int64 kWordBytes = 4;
inline constexpr int64 kBinaryFaceBytes = 8;

// A colour takes one number (an index into the colour map), three (r g b)
// or four (r g b a); more are passed over.
inline constexpr int32 kMostColorNumbers = 4;

// Numbers of a vertex: position, normal, colour, texture coordinates.
inline int32 PositionNumbers(const Keyword& k)
{
  return k.homogeneous ? 4 : 3;
}
inline int32 VertexNumbers(const Keyword& k)
{
  return PositionNumbers(k) + (k.normals ? 3 : 0) + (k.colors ? 4 : 0) + (k.textures ? 2 : 0);
}

}  // namespace goff
