/*
 * Defines the header file's keywords and their token numbers, which LexerAoff loads into its table
 * and ParserAoff matches against.
 */
#pragma once

#include "platform/support/SupportDefs.h"

// Keywords of an object's header file, in the lexer's table order.
enum : int32 {
  // _CheckInput accepts a file only if it starts with this keyword.
  AOFF_NAME = 260,
  AOFF_DESCRIPTION,
  AOFF_COPYRIGHT,
  AOFF_TYPE,
  AOFF_POLYGON,
  AOFF_DEFAULT,
  AOFF_S,
  AOFF_FFF,
  AOFF_INDEXED,
  AOFF_GENERIC,
  // This token, AOFF_POLYGON_COLORS and AOFF_VERTEX_ORDER start the commands that ParserAoff
  // carries out; a line that starts with another keyword is skipped.
  AOFF_GEOMETRY,
  AOFF_INDEXED_POLY,
  AOFF_BACK_FACES,
  AOFF_POLYGON_COLORS,
  AOFF_VERTEX_ORDER,
  AOFF_CLOCKWISE,
  AOFF_COUNTER_CLOCKWISE,
};

struct AoffKeyword {
  const char* text;
  int32 token;
};

inline constexpr AoffKeyword kAoffKeywords[] = {
    {"name", AOFF_NAME},
    {"description", AOFF_DESCRIPTION},
    {"copyright", AOFF_COPYRIGHT},
    {"type", AOFF_TYPE},
    {"polygon", AOFF_POLYGON},
    {"default", AOFF_DEFAULT},
    {"s", AOFF_S},
    {"fff", AOFF_FFF},
    {"indexed", AOFF_INDEXED},
    {"generic", AOFF_GENERIC},
    {"geometry", AOFF_GEOMETRY},
    {"indexed_poly", AOFF_INDEXED_POLY},
    {"back_faces", AOFF_BACK_FACES},
    {"polygon_colors", AOFF_POLYGON_COLORS},
    {"vertex_order", AOFF_VERTEX_ORDER},
    {"clockwise", AOFF_CLOCKWISE},
    {"counter-clockwise", AOFF_COUNTER_CLOCKWISE},
};

// The material every geometry face starts with.
inline constexpr const char* kAoffDefaultMaterial = "default material";
