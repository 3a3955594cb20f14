/*
 * Builds a glTF 2.0 height field in memory, as one binary file or as JSON with a separate buffer.
 * Grid appends each tile's positions, normals and triangle indices to one byte string, and
 * alongside writes the JSON fragments that refer to them by number. The fragments are joined only
 * after the last tile, when the buffer's length is known.
 */
#include "addons/gltf/bench/GltfGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gltfbench {

namespace {

using comparefiles::At;
using comparefiles::kTileSide;

void Append(std::string& bin, float v)
{
  bin.append(reinterpret_cast<const char*>(&v), 4);
}

void Append(std::string& bin, uint32_t v)
{
  bin.append(reinterpret_cast<const char*>(&v), 4);
}

// The field's normal from its neighbours.
void Normal(size_t tile, size_t v, float n[3])
{
  size_t col = v % kTileSide, row = v / kTileSide;
  // At a border the vertex stands in for its missing neighbour, so no index leaves the tile.
  size_t left = col > 0 ? v - 1 : v, right = col + 1 < kTileSide ? v + 1 : v;
  size_t down = row > 0 ? v - kTileSide : v, up = row + 1 < kTileSide ? v + kTileSide : v;
  // Two steps lie between inner neighbours and one at a border, so dividing by 2 or 1 gives the
  // slope per grid step either way.
  float dx = (At(tile, right).z - At(tile, left).z) / float(std::max<size_t>(1, right - left));
  float dy =
      (At(tile, up).z - At(tile, down).z) / float(std::max<size_t>(1, (up - down) / kTileSide));
  float length = std::sqrt(dx * dx + dy * dy + 1);
  n[0] = -dx / length;
  n[1] = -dy / length;
  n[2] = 1 / length;
}

}  // namespace

comparefiles::Files Grid(size_t tiles, bool binary)
{
  const size_t vertices = kTileSide * kTileSide;
  std::string bin, views, accessors, primitives;
  auto view = [&](size_t from, size_t length, bool indices) {
    if (!views.empty())
      views += ",";
    views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(from) + ",\"byteLength\":"
             + std::to_string(length) + ",\"target\":" + (indices ? "34963" : "34962") + "}";
  };
  size_t count = 0;
  auto accessor = [&](size_t view, int type, size_t n, const char* kind) {
    if (!accessors.empty())
      accessors += ",";
    accessors += "{\"bufferView\":" + std::to_string(view)
                 + ",\"componentType\":" + std::to_string(type) + ",\"count\":" + std::to_string(n)
                 + ",\"type\":\"" + kind + "\"}";
    return count++;
  };
  for (size_t tile = 0; tile < tiles; tile++) {
    size_t from = bin.size();
    for (size_t v = 0; v < vertices; v++) {
      comparefiles::Vertex p = At(tile, v);
      Append(bin, p.x);
      Append(bin, p.y);
      Append(bin, p.z);
    }
    view(from, bin.size() - from, false);
    // Views and accessors are numbered in the order they are added, three a tile: tile 2 has 6, 7
    // and 8 of both. Another view per tile would shift these numbers.
    size_t position = accessor(3 * tile, 5126, vertices, "VEC3");
    from = bin.size();
    for (size_t v = 0; v < vertices; v++) {
      float n[3];
      Normal(tile, v, n);
      for (float c : n)
        Append(bin, c);
    }
    view(from, bin.size() - from, false);
    size_t normal = accessor(3 * tile + 1, 5126, vertices, "VEC3");
    from = bin.size();
    // The indices count within the tile, as each primitive has its own position accessor.
    comparefiles::ForEachTriangle([&](size_t a, size_t b, size_t c) {
      Append(bin, uint32_t(a));
      Append(bin, uint32_t(b));
      Append(bin, uint32_t(c));
    });
    view(from, bin.size() - from, true);
    size_t indices = accessor(3 * tile + 2, 5125, comparefiles::kTileTriangles * 3, "SCALAR");
    if (!primitives.empty())
      primitives += ",";
    primitives += "{\"attributes\":{\"POSITION\":" + std::to_string(position)
                  + ",\"NORMAL\":" + std::to_string(normal)
                  + "},\"indices\":" + std::to_string(indices) + ",\"material\":0}";
  }
  // In the binary form a buffer without a uri means the chunk that follows the JSON.
  std::string buffer = "{\"byteLength\":" + std::to_string(bin.size())
                       + (binary ? std::string("}") : std::string(",\"uri\":\"grid.bin\"}"));
  std::string json =
      "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Velurn compare-gen\"},\"scene\":0,"
      "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"grid\",\"mesh\":0}],"
      "\"materials\":[{\"name\":\"Grass\",\"pbrMetallicRoughness\":{\"baseColorFactor\":"
      "[0.1,0.4,0.1,1],\"metallicFactor\":0}}],\"meshes\":[{\"name\":\"grid\",\"primitives\":["
      + primitives + "]}],\"accessors\":[" + accessors + "],\"bufferViews\":[" + views
      + "],\"buffers\":[" + buffer + "]}";
  if (!binary)
    return comparefiles::Files{{"grid.gltf", json}, {"grid.bin", bin}};
  // Chunks must end on a multiple of 4: 1001 bytes of JSON get three spaces. The buffer needs no
  // padding, as it holds only 4-byte values.
  while (json.size() % 4)
    json += ' ';
  comparefiles::Bytes glb(false);
  // The total counts the 12-byte header and 8 bytes ahead of each chunk, so the JSON must be
  // padded before this.
  glb.U32(0x46546C67).U32(2).U32(uint32_t(12 + 8 + json.size() + 8 + bin.size()));
  glb.U32(uint32_t(json.size())).U32(0x4E4F534A).Raw(json);
  glb.U32(uint32_t(bin.size())).U32(0x004E4942).Raw(bin);
  return comparefiles::Files{{"grid.glb", glb.Data()}};
}

}  // namespace gltfbench

COMPARE_WRITER("gltf", "grid.glb", true, [](size_t tiles) { return gltfbench::Grid(tiles, true); });
