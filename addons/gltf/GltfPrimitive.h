#pragma once

#include "addons/gltf/GltfData.h"
#include "addons/gltf/GltfDocument.h"

#include <string>
#include <vector>

namespace gltf {

// A primitive's data as the scene takes it, whether read from accessors or
// decoded from Draco: per vertex its position (in the mesh's space), and
// when the file gives them a texture coordinate (u, v as glTF has them)
// and a colour (RGBA) and a normal; the vertex list its mode reads, in
// order.
struct PrimitiveData {
  uint32 vertices = 0;
  std::vector<float> positions;  // 3 per vertex
  std::vector<float> normals3;   // 3 per vertex when the file gives normals
  std::vector<float> texcoords;  // 2 per vertex, or none
  std::vector<float> colors;     // 4 per vertex, or none
  std::vector<float> joints;     // of a skinned mesh: 4 per vertex, or none
  std::vector<float> weights;    // and their weights
  bool normals = false;          // the file gives normals: its vertices are shaded smooth
  bool indexed = false;
  std::vector<uint32> indices;  // when indexed, each below vertices
  // Or, for a plain triangle list, the indices as the file holds them, not
  // yet checked: read once, as the faces are made.
  Elements fileIndices;
};

// Decodes a KHR_draco_mesh_compression primitive from its data: a point
// cloud when points is set, else a triangle mesh. Fails (Error) at `at`
// when the data cannot be decoded or lacks its positions.
PrimitiveData DecodeDraco(Bytes data, const DracoPrimitive& draco, bool points, const Place& at);

// Triangles of a primitive of triangle mode (4, 5 or 6) from its vertex
// list, counter-clockwise as glTF turns them.
void Triangles(uint32 mode, const uint32* list, uint64 n, std::vector<uint32>& out);

}  // namespace gltf
