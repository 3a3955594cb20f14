#pragma once

#include "addons/iff/IffChunk.h"
#include "lib/sorvane/pSpectra.h"

#include <optional>

// LightWave objects of release 6 and later (LWO2): an IFF form of
// big-endian chunks; SURF holds sub-chunks with 16-bit lengths.
namespace lwo2 {

const uint32 kForm = IffId("LWO2");

const uint32 kTags = IffId("TAGS");
const uint32 kLayer = IffId("LAYR");
const uint32 kPoints = IffId("PNTS");
const uint32 kPolygons = IffId("POLS");
const uint32 kPolygonTags = IffId("PTAG");
const uint32 kSurface = IffId("SURF");

// Polygon kinds read as faces: plain faces, and patches and subdivision
// surfaces drawn as their control cage.
const uint32 kFace = IffId("FACE");
const uint32 kPatch = IffId("PTCH");
const uint32 kSubdivision = IffId("SUBD");
// The polygon tag kind that names a polygon's surface.
const uint32 kSurfaceTag = IffId("SURF");

// Bytes of one point (x, y, z floats).
const int64 kPointSize = 12;
// The low 10 bits of a polygon's first word count its corners; the high 6
// are flags.
const uint16 kCornerCountMask = 0x03FF;
// A variable-length index: two bytes below 0xFF00, else four bytes whose
// first is 0xFF and whose other three hold the index.
const uint16 kLongIndexMark = 0xFF00;
// SIDE: 3 shows both sides of the surface's polygons.
const uint32 kSides = IffId("SIDE");
const int32 kDoubleSided = 3;
// Untagged polygons take LightWave's default surface.
constexpr const char kDefaultSurface[] = "Default";

// What a SURF chunk's sub-chunks gave; the material is made once all are
// read, since the colour and its levels may come in any order.
struct SurfaceLevels {
  std::optional<pSpectra> color;
  std::optional<float> diffuse, luminosity, specular, glossiness, transparency;
};

// How a SURF sub-chunk reads.
enum class FieldValue : uint8 {
  Color,   // three floats (then an envelope index, not read)
  Float,   // one float (then an envelope index)
  UShort,  // unsigned 16-bit
};

struct SurfaceField {
  uint32 id;
  FieldValue value;
  // The level a Float sets; null for a value that is only traced.
  std::optional<float> SurfaceLevels::*level;
  const char* label;  // the text before the value on the trace line
};

// The field of a sub-chunk id, or null for a sub-chunk that is skipped.
const SurfaceField* FindSurfaceField(uint32 id);

}  // namespace lwo2
