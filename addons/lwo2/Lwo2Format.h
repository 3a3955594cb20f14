#pragma once

#include "addons/iff/IffChunk.h"
#include "lib/sorvane/FloatColor.h"

#include <optional>
#include <string>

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
const uint32 kVertexMap = IffId("VMAP");
const uint32 kCornerMap = IffId("VMAD");
const uint32 kClip = IffId("CLIP");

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
// Texture coordinates: a VMAP or VMAD of this kind and two values, (u, v)
// with v up from the image's bottom row, as the scene takes them.
const uint32 kTextureUv = IffId("TXUV");
// A clip's still image: its file name.
const uint32 kStill = IffId("STIL");
// A surface's texture layer (BLOK) and the sub-chunks of an image layer
// that place the image: its header (IMAP, with the layer's ordinal and
// sub-chunks of its own, CHAN naming the channel it textures and ENAB), the
// projection, the clip, the UV map and the wrap modes.
const uint32 kBlock = IffId("BLOK");
const uint32 kImageLayer = IffId("IMAP");
const uint32 kChannel = IffId("CHAN");
const uint32 kEnabled = IffId("ENAB");
const uint32 kProjection = IffId("PROJ");
const uint32 kImage = IffId("IMAG");
const uint32 kWrap = IffId("WRAP");
const uint32 kBlockUvMap = IffId("VMAP");
const uint32 kColorChannel = IffId("COLR");
const int32 kUvProjection = 5;
// Wrap modes of WRAP: reset (nothing beyond the image), repeat, mirror,
// edge (the border pixels stretched).
const uint16 kWrapReset = 0, kWrapRepeat = 1, kWrapMirror = 2, kWrapEdge = 3;

// Untagged polygons take LightWave's default surface.
constexpr const char kDefaultSurface[] = "Default";

// A surface's colour texture, as its image layer gives it.
struct SurfaceImage {
  std::optional<uint32> clip;
  std::string uvMap;
  int32 projection = kUvProjection;
  uint16 wrapWidth = kWrapRepeat, wrapHeight = kWrapRepeat;
};

// What a SURF chunk's sub-chunks gave; the material is made once all are
// read, since the colour and its levels may come in any order.
struct SurfaceLevels {
  std::optional<pSpectra> color;
  std::optional<float> diffuse, luminosity, specular, glossiness, transparency;
  // Its first enabled image layer on the colour channel.
  std::optional<SurfaceImage> image;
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
