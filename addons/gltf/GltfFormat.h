#pragma once

#include "platform/support/SupportDefs.h"

// The constants of glTF 2.0 files: the binary container, the numbers the
// JSON uses for component types, primitive modes and texture wrapping, and
// the limits this reader keeps to.
namespace gltf {

// The binary container: a 12-byte header, then chunks of a length, a type
// and their data, the JSON first.
inline constexpr uint32 kGlbMagic = 0x46546C67;  // "glTF"
inline constexpr uint32 kGlbVersion = 2;
inline constexpr uint32 kGlbHeaderSize = 12;
inline constexpr uint32 kGlbChunkHeaderSize = 8;
inline constexpr uint32 kChunkJson = 0x4E4F534A;  // "JSON"
inline constexpr uint32 kChunkBin = 0x004E4942;   // "BIN\0"

enum ComponentType : uint32 {
  kByte = 5120,
  kUnsignedByte = 5121,
  kShort = 5122,
  kUnsignedShort = 5123,
  kUnsignedInt = 5125,
  kFloat = 5126,
};

// Bytes of one component, 0 for a number that is no component type.
inline uint32 ComponentSize(uint32 type)
{
  switch (type) {
    case kByte:
    case kUnsignedByte:
      return 1;
    case kShort:
    case kUnsignedShort:
      return 2;
    case kUnsignedInt:
    case kFloat:
      return 4;
    default:
      return 0;
  }
}

const char* ComponentName(uint32 type);

// Components of an accessor type ("VEC3": 3), 0 for an unknown name.
uint32 TypeComponents(const char* type);

enum Mode : uint32 {
  kPoints = 0,
  kLines = 1,
  kLineLoop = 2,
  kLineStrip = 3,
  kTriangles = 4,
  kTriangleStrip = 5,
  kTriangleFan = 6,
};

enum Wrap : uint32 {
  kClampToEdge = 33071,
  kMirroredRepeat = 33648,
  kRepeat = 10497,
};

// EXT_meshopt_compression's modes and filters.
enum class MeshoptMode { kAttributes, kTriangles, kIndices };
enum class MeshoptFilter { kNone, kOctahedral, kQuaternion, kExponential };

// The node graph may nest this deep; real hierarchies (skeletons, CAD
// assemblies) stay far below.
inline constexpr uint32 kMaxNodeDepth = 1024;
// And the JSON this deep.
inline constexpr int kMaxJsonDepth = 256;
// A format check reads no more than this of the file.
inline constexpr uint32 kCheckBytes = 4096;
// Decoded data may be this many times the bytes it is decoded from: more
// than the codecs can reach, so a larger claim is a lie.
inline constexpr uint64 kMeshoptRatio = 80;
inline constexpr uint64 kDracoRatio = 1024;
// Elements of a sparse accessor without a buffer view start as zeros: their
// bytes may come to this many times the input's.
inline constexpr uint64 kZeroFillRatio = 16;

}  // namespace gltf
