#pragma once

#include "bench/compare/CompareFiles.h"

namespace gltfbench {

// The comparison bench's height field as glTF: one mesh of a primitive per
// tile (positions, normals, 32-bit indices), in one .glb (binary) or in a
// .gltf with its grid.bin.
comparefiles::Files Grid(size_t tiles, bool binary);

}  // namespace gltfbench
