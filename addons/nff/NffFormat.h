#pragma once

#include "qev/QEVerrors.h"

// The Neutral File Format's keywords, in the order the lexer inserts them:
// each keyword's token is its position from the first keyword token on.
enum NffToken : int32 {
  NFF_VIEWPOINT = QEV_TOKEN_FIRST_KEYWORD,
  NFF_FROM,
  NFF_AT,
  NFF_UP,
  NFF_ANGLE,
  NFF_HITHER,
  NFF_RESOLUTION,
  NFF_BACKGROUND,
  NFF_LIGHT,
  NFF_FILL,
  NFF_CONE,
  NFF_SPHERE,
  NFF_POLYGON,
  NFF_PATCH,
  NFF_TORUS,
};

inline constexpr const char* kNffKeywords[] = {
    "v", "from", "at", "up", "angle", "hither", "resolution", "b",
    "l", "f",    "c",  "s",  "p",     "pp",     "t",
};

// The fewest bytes one polygon vertex takes in a file ("0 0 0" and a
// separator), to bound a vertex count by what is left of the input.
inline constexpr long kNffVertexBytes = 6;
