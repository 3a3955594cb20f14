#pragma once

#include "platform/support/SupportDefs.h"

// The chunks of a 3D Studio file. Every chunk starts with a 6-byte header
// (id: unsigned 16-bit, length: unsigned 32-bit counting the header, the
// chunk's own fields and its sub-chunks); all values are little-endian.
enum : uint16 {
  MAIN_3DS = 0x4D4D,
  EDIT3DS = 0x3D3D,
  KEYF3DS = 0xB000,

  EDIT_MATERIAL = 0xAFFF,
  EDIT_CONFIG1 = 0x0100,
  EDIT_CONFIG2 = 0x3E3D,
  EDIT_VIEW_P1 = 0x7012,
  EDIT_VIEW_P2 = 0x7011,
  EDIT_VIEW_P3 = 0x7020,
  EDIT_VIEW1 = 0x7001,
  EDIT_BACKGR = 0x1200,
  EDIT_AMBIENT = 0x2100,
  EDIT_OBJECT = 0x4000,
  EDIT_UNKNOWN01 = 0x1100,
  EDIT_UNKNOWN02 = 0x1201,
  EDIT_UNKNOWN03 = 0x1300,
  EDIT_UNKNOWN04 = 0x1400,
  EDIT_UNKNOWN05 = 0x1420,
  EDIT_UNKNOWN06 = 0x1450,
  EDIT_UNKNOWN07 = 0x1500,
  EDIT_UNKNOWN08 = 0x2200,
  EDIT_UNKNOWN09 = 0x2201,
  EDIT_UNKNOWN10 = 0x2210,
  EDIT_UNKNOWN11 = 0x2300,
  EDIT_UNKNOWN12 = 0x2302,
  EDIT_UNKNOWN13 = 0x3000,

  MAT_NAME = 0xA000,
  MAT_AMBIENTCOLOR = 0xA010,
  MAT_DIFFUSECOLOR = 0xA020,
  MAT_SPECULARCOLOR = 0xA030,
  MAT_SHININESS = 0xA040,
  MAT_SHIN2PCT = 0xA041,
  MAT_TRANSPARENCY = 0xA050,
  MAT_TRANSFALLOFF = 0xA052,
  MAT_REFLECTBLUR = 0xA053,
  MAT_TEXTUREMAP = 0xA200,
  MAT_OPACITYMAP = 0xA210,
  MAT_BUMPMAP = 0xA230,
  MAT_TRANSFOFFENABLE = 0xA240,
  MAT_REFLBLURENABLE = 0xA250,
  MAT_MAPFILE = 0xA300,
  // How a map is laid on; not in the name table.
  MAT_MAP_TILING = 0xA351,
  MAT_MAP_USCALE = 0xA354,
  MAT_MAP_VSCALE = 0xA356,
  MAT_MAP_UOFFSET = 0xA358,
  MAT_MAP_VOFFSET = 0xA35A,
  MAT_MAP_ANGLE = 0xA35C,

  OBJ_TRIMESH = 0x4100,
  OBJ_LIGHT = 0x4600,
  OBJ_CAMERA = 0x4700,
  OBJ_UNKNOWN1 = 0x4010,
  OBJ_UNKNOWN2 = 0x4012,

  TRI_VERTLIST = 0x4110,
  TRI_FACELIST2 = 0x4111,
  TRI_FACELIST = 0x4120,
  TRI_MATERIAL = 0x4130,
  TRI_MAPCOORD = 0x4140,
  TRI_SMOOTH = 0x4150,
  TRI_LOCALAXIS = 0x4160,
  TRI_VISIBLE = 0x4165,
  TRI_MAPPINGSTD = 0x4170,

  LIGHT_SPOT = 0x4610,
  LIGHT_OFF = 0x4620,
  LIGHT_INNER_RANGE = 0x4659,
  LIGHT_OUTER_RANGE = 0x465A,
  LIGHT_MULTIPLIER = 0x465B,

  CAM_UNKNOWN1 = 0x4710,
  CAM_UNKNOWN2 = 0x4720,

  KEYF_UNKNOWN1 = 0xB009,
  KEYF_UNKNOWN2 = 0xB00A,
  KEYF_FRAMES = 0xB008,
  KEYF_OBJDESCR = 0xB002,

  COLOR_RGBFLOAT = 0x0010,
  COLOR_RGBBYTE = 0x0011,
  COLOR_LINE_RGBBYTE = 0x0012,
  COLOR_LINE_RGBFLOAT = 0x0013,

  INT_PERCENTAGE = 0x0030,
  FLOAT_PERCENTAGE = 0x0031,

  VIEWPORT_TOP = 0x0001,
  VIEWPORT_BOTTOM = 0x0002,
  VIEWPORT_LEFT = 0x0003,
  VIEWPORT_RIGHT = 0x0004,
  VIEWPORT_FRONT = 0x0005,
  VIEWPORT_BACK = 0x0006,
  VIEWPORT_USER = 0x0007,
  VIEWPORT_CAMERA = 0x0008,
  VIEWPORT_LIGHT = 0x0009,

  MAIN_MLI = 0x3DAA,
  MAIN_PRJ = 0xC23D,
};

// Sizes the readers count.
enum : uint32 {
  CHUNK_HEADER_SIZE = 6,
  VERTEX_SIZE = 12,  // x, y, z floats
  FACE_SIZE = 8,     // a, b, c, flags
  FACE_INDEX_SIZE = 2,
  RGB_FLOAT_SIZE = 12,
  RGB_BYTE_SIZE = 3,
  SPOT_SIZE = 20,        // target, hotspot, falloff
  CAMERA_SIZE = 32,      // position, target, bank, lens
  LOCAL_AXIS_SIZE = 48,  // three axis rows and the origin
  MAP_COORD_SIZE = 8,    // u, v floats
};

// MAT_MAP_TILING flags: a decal is laid on once, and so is a map that does
// not tile; every other map repeats.
enum : uint16 {
  MAP_DECAL = 0x0001,
  MAP_NO_TILE = 0x0010,
};

// A chunk whose header has been read.
struct Chunk3ds {
  uint16 id;
  uint32 length;
  int64 start;  // offset of the header

  int64 End() const { return start + int64(length); }
};

// The names of the chunks, in the order of the chunk-name table; only used
// to name skipped chunks in the trace.
struct ChunkName3ds {
  const char* name;
  uint16 id;
};

extern const ChunkName3ds kChunkNames3ds[];
extern const int32 kChunkNames3dsCount;
