#pragma once

#include "qev/QEVerrors.h"

// WorldToolKit NFF keywords in insertion order. Only the header keywords
// take part in parsing; the others are reserved words of the format.
enum NffWtkToken : int32 {
  NFFWTK_NFF = QEV_TOKEN_FIRST_KEYWORD,
  NFFWTK_S8,
  NFFWTK_VERSION,
  NFFWTK_VIEWPOS,
  NFFWTK_VIEWDIR,
  NFFWTK_NORM,
  NFFWTK_RGB,
  NFFWTK_UV,
  NFFWTK_BOTH,
};

inline constexpr const char* kNffWtkKeywords[] = {
    "nff", "s8", "version", "viewpos", "viewdir", "norm", "rgb", "uv", "both",
};

// The fewest bytes a record takes in a file, to bound the counts that size
// the lists by what is left of the input: a vertex line is "0 0 0" and a
// separator, a polygon line at least a count and a colour word ("0 0x0").
inline constexpr long kNffWtkVertexBytes = 6;
inline constexpr long kNffWtkPolygonBytes = 6;
inline constexpr long kNffWtkIndexBytes = 2;

// A colour word of this length is the 4-bit form 0xRGB; any other length
// is read as 0xRRGGBB.
inline constexpr size_t kNffWtkShortColorLength = 5;

// The word of a version 3.0 material table, where an object name would be.
inline constexpr const char* kNffWtkMaterialTable = "mtable";
