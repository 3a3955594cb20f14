#pragma once

#include "platform/support/SupportDefs.h"

// CAD-3D 2.0 scenes: a 256-byte header (three lights, a palette), then the
// objects, each a vertex list and a triangle list. Big-endian throughout.
namespace cad3d {

const uint16 kMagic = 0x3D02;
const int32 kLights = 3;
const int32 kLightCoordinates = 9;
const int32 kPaletteWords = 32;
// Palette entries that give materials; a face's colour word picks one with
// its low four bits.
const int32 kMaterials = 16;
const uint16 kColorMask = 15;
const int32 kTailWords = 3;
// What follows the 170 bytes of fields, up to the end of the header.
const int32 kHeaderPadding = 86;

const int32 kNameSize = 9;
const int64 kVertexSize = 6;
const int64 kFaceSize = 8;
// A name and the two counts: the least an object takes.
const int64 kMinObjectSize = kNameSize + 2 + 2;

// Coordinates are in hundredths; light brightness in tenths.
const float kUnit = 0.01f;
const float kBrightnessUnit = 0.1f;

}  // namespace cad3d
