#pragma once

#include "platform/support/SupportDefs.h"

// Tokens of the DXF lexer: one per group, keywords in table order.
enum : int32 {
  DXF_NUMBER = 257,
  DXF_WORD = 258,
  DXF_SECTION = 260,
  DXF_HEADER,
  DXF_ACADVER,
  DXF_TABLES,
  DXF_TABLE,
  DXF_APPID,
  DXF_LAYER,
  DXF_VIEW,
  DXF_ENDTAB,
  DXF_BLOCKS,
  DXF_ENTITIES,
  DXF_LINE,
  DXF_POINT,
  DXF_VERTEX,
  DXF_3DFACE,
  DXF_POLYLINE,
  DXF_SEQEND,
  DXF_ENDSEC,
  DXF_EOF,
  DXF_LWPOLYLINE,
  DXF_CIRCLE,
  DXF_ARC,
  DXF_ELLIPSE,
  DXF_INSERT,
  DXF_DIMENSION,
  DXF_SOLID,
  DXF_TRACE,
  DXF_BLOCK,
  DXF_ENDBLK,
  DXF_LAST_KEYWORD = DXF_ENDBLK,
};

struct DxfKeyword {
  const char* text;
  int32 token;
};

inline constexpr DxfKeyword kDxfKeywords[] = {
    {"SECTION", DXF_SECTION},
    {"HEADER", DXF_HEADER},
    {"$ACADVER", DXF_ACADVER},
    {"TABLES", DXF_TABLES},
    {"TABLE", DXF_TABLE},
    {"APPID", DXF_APPID},
    {"LAYER", DXF_LAYER},
    {"VIEW", DXF_VIEW},
    {"ENDTAB", DXF_ENDTAB},
    {"BLOCKS", DXF_BLOCKS},
    {"ENTITIES", DXF_ENTITIES},
    {"LINE", DXF_LINE},
    {"POINT", DXF_POINT},
    {"VERTEX", DXF_VERTEX},
    {"3DFACE", DXF_3DFACE},
    {"POLYLINE", DXF_POLYLINE},
    {"SEQEND", DXF_SEQEND},
    {"ENDSEC", DXF_ENDSEC},
    {"EOF", DXF_EOF},
    {"LWPOLYLINE", DXF_LWPOLYLINE},
    {"CIRCLE", DXF_CIRCLE},
    {"ARC", DXF_ARC},
    {"ELLIPSE", DXF_ELLIPSE},
    {"INSERT", DXF_INSERT},
    {"DIMENSION", DXF_DIMENSION},
    {"SOLID", DXF_SOLID},
    {"TRACE", DXF_TRACE},
    {"BLOCK", DXF_BLOCK},
    {"ENDBLK", DXF_ENDBLK},
};

// Group codes the reader knows.
enum : long {
  DXF_CODE_ENTITY = 0,  // entity, section or table marker
  DXF_CODE_TEXT = 1,    // primary text ($ACADVER's value)
  DXF_CODE_NAME = 2,    // section, table or entry name
  DXF_CODE_LINETYPE = 6,
  DXF_CODE_LAYER = 8,
  DXF_CODE_VARIABLE = 9,  // header variable name
  DXF_CODE_POINT = 10,    // first point; the others follow at 11, 12, 13
  DXF_CODE_ELEVATION = 38,
  DXF_CODE_REAL = 40,  // 40 to 51: radii, scales, spacings, bulge, angles
  DXF_CODE_BULGE = 42,
  DXF_CODE_ROTATION = 50,
  DXF_CODE_COLOR = 62,
  DXF_CODE_VERTICES_FOLLOW = 66,
  DXF_CODE_FLAGS = 70,
  DXF_CODE_MESH_M = 71,
  DXF_CODE_MESH_N = 72,
  DXF_CODE_SMOOTH_M = 73,
  DXF_CODE_SMOOTH_N = 74,
  DXF_CODE_APPLICATION = 102,  // "{NAME" opens an application group, "}" closes it
  DXF_CODE_EXTRUSION = 210,
  DXF_CODE_TRUE_COLOR = 420,
  DXF_CODE_COMMENT = 999,
};

// POLYLINE flags (group 70).
enum : long {
  DXF_POLY_CLOSED_M = 1,
  DXF_POLY_3D = 8,
  DXF_POLY_MESH = 16,
  DXF_POLY_CLOSED_N = 32,
  DXF_POLY_FACE_MESH = 64,
};

// VERTEX flags (group 70).
enum : long {
  DXF_VERTEX_CONTROL = 16,  // spline frame point: not on the curve
  DXF_VERTEX_MESH = 64,
  DXF_VERTEX_FACE_RECORD = 128,
};

// Colour numbers with a meaning of their own (group 62).
enum : long {
  DXF_COLOR_BYBLOCK = 0,
  DXF_COLOR_BYLAYER = 256,
};

// Colour numbers the reader gives when a file gives none.
enum : uint8 {
  DXF_DEFAULT_COLOR = 9,
  DXF_WHITE = 7,  // a layer entry that gives no colour
};

inline constexpr const char* kDxfDefaultLayer = "default";
// Entities of a block on this layer take the layer of the insert.
inline constexpr const char* kDxfBlockLayer = "0";
