#pragma once

#include "addons/iff/IffChunk.h"

// LightWave objects (LWOB): an IFF form of big-endian chunks.
namespace lwob {

const uint32 kForm = IffId("LWOB");

const uint32 kPoints = IffId("PNTS");
const uint32 kSurfaces = IffId("SRFS");
const uint32 kPolygons = IffId("POLS");
const uint32 kPatches = IffId("PCHS");
const uint32 kSurface = IffId("SURF");
// The id of the SURF sub-chunk that gives the specular level (the table in
// LwobFormat.cpp spells it the same way).
constexpr char kSpecularLevel[] = "\x53\x50\x45\x43";

// Bytes of one point (x, y, z floats).
const int64 kPointSize = 12;
// A level is 16-bit fixed point with 256 for 1.0.
const float kLevelOne = 256.0f;

// How a SURF sub-chunk's body reads and what its trace line shows.
enum class FieldValue : uint8 {
  Color,   // 4 bytes, the fourth ignored
  UShort,  // unsigned 16-bit
  Short,   // signed 16-bit
  Level,   // signed 16-bit fixed point, as a float
  Float,
  Point,    // 3 floats
  Name,     // NUL-terminated, padded to even; the line closes with "'"
  Shorts2,  // two signed 16-bit values
  Shorts3,  // three signed 16-bit values
  Longs2,   // two signed 32-bit values
  Bytes,    // skipped; the line gives the length and " bytes"
};

// What a sub-chunk does to the surface's material besides its trace line.
enum class FieldEffect : uint8 {
  None,
  Diffuse,   // diffuse := the colour
  Specular,  // specular := (v, v, v)
  Opacity,   // opacity := 1 - v
};

// One SURF sub-chunk kind. A numbered field (TFP, TIP, TSP) matches on the
// first three characters of the id and shows the low four bits of the last
// one after its label.
struct SurfaceField {
  char id[5];
  bool numbered;
  FieldValue value;
  FieldEffect effect;
  // The text before each value of the line.
  const char* labels[3];
};

// The field for a sub-chunk id, or null for a sub-chunk that is skipped.
const SurfaceField* FindSurfaceField(uint32 id);

}  // namespace lwob
