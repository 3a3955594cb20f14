#pragma once

#include "platform/support/SupportDefs.h"
#include "qev/QEVerrors.h"

// STL, binary and ASCII. A binary file is an 80-byte header, a 32-bit
// little-endian facet count and the facets, each a normal, three corners
// (twelve 32-bit floats) and a 16-bit attribute word. An ASCII file is one
// or more "solid" blocks of "facet normal ... outer loop vertex ... endloop
// endfacet" groups.
namespace stl {

const int32 kHeaderSize = 80;
const int32 kCountSize = 4;
const int64 kFacetsStart = kHeaderSize + kCountSize;
const int64 kFacetSize = 50;
const int32 kFacetFloats = 12;

// The attribute word as colour: three 5-bit fields and a flag bit.
const uint16 kColorFlag = 0x8000;
const uint16 kColorMask = 0x7FFF;
const int32 kColorLevels = 32;

// Magics writes the part's colour into the header: "COLOR=" and four bytes
// (red, green, blue, alpha), then ",MATERIAL=" and three such colours
// (diffuse, specular, ambient).
inline constexpr char kHeaderColor[] = "COLOR=";
inline constexpr char kHeaderMaterial[] = "MATERIAL=";

// The bytes of the head the format check looks at.
const int32 kCheckBytes = 1024;

}  // namespace stl

// The ASCII keywords, in the order the lexer inserts them: each keyword's
// token is its position from the first keyword token on. The lexer also
// knows each in capitals.
enum StlToken : int32 {
  STL_SOLID = QEV_TOKEN_FIRST_KEYWORD,
  STL_FACET,
  STL_NORMAL,
  STL_OUTER,
  STL_LOOP,
  STL_VERTEX,
  STL_ENDLOOP,
  STL_ENDFACET,
  STL_ENDSOLID,
};

inline constexpr const char* kStlKeywords[] = {
    "solid", "facet", "normal", "outer", "loop", "vertex", "endloop", "endfacet", "endsolid",
};
