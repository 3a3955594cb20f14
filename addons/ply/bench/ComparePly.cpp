// The comparison bench's PLY files, binary little-endian and text, as scan
// and mesh tools write them: float vertices and faces of a byte count and
// int indices.

#include "bench/compare/CompareFiles.h"

namespace comparefiles {

namespace {

constexpr size_t kTileVertices = kTileSide * kTileSide;

std::string Header(const char* format, size_t tiles)
{
  Text t;
  t << "ply\nformat " << format << " 1.0\ncomment height field\n";
  t << "element vertex " << tiles * kTileVertices << "\n";
  t << "property float x\nproperty float y\nproperty float z\n";
  // Holds only if ForEachTriangle calls back kTileTriangles times for each tile, as the loops
  // below write one face per call.
  t << "element face " << tiles * kTileTriangles << "\n";
  t << "property list uchar int vertex_indices\nend_header\n";
  return std::move(t.Data());
}

std::string Binary(size_t tiles)
{
  Bytes b(false);
  // The body must follow end_header's newline directly, with no padding.
  b.Raw(Header("binary_little_endian", tiles));
  for (size_t tile = 0; tile < tiles; tile++)
    for (size_t v = 0; v < kTileVertices; v++) {
      Vertex p = At(tile, v);
      b.F32(p.x).F32(p.y).F32(p.z);
    }
  for (size_t tile = 0; tile < tiles; tile++) {
    // Vertices are numbered through the whole file, so a tile's own indices are shifted by the
    // vertices of the tiles before it: tile 2 starts at 2 * kTileVertices.
    uint32_t base = uint32_t(tile * kTileVertices);
    ForEachTriangle([&](size_t x, size_t y, size_t z) {
      // A face takes 13 bytes, the count and three indices. The header declares them as int, so
      // they must stay below 2^31.
      b.U8(3).U32(base + uint32_t(x)).U32(base + uint32_t(y)).U32(base + uint32_t(z));
    });
  }
  return std::move(b.Data());
}

std::string Ascii(size_t tiles)
{
  Text t;
  t << Header("ascii", tiles);
  for (size_t tile = 0; tile < tiles; tile++)
    for (size_t v = 0; v < kTileVertices; v++)
      t.Point(At(tile, v)) << "\n";
  for (size_t tile = 0; tile < tiles; tile++) {
    // The same shift as in Binary, so both forms describe the same mesh.
    size_t base = tile * kTileVertices;
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      t << "3 " << base + a << " " << base + b << " " << base + c << "\n";
    });
  }
  return std::move(t.Data());
}

}  // namespace

// clang-format off
COMPARE_FORM("ply", "ply", "grid.ply", true, [](size_t tiles) { return Files{{"grid.ply", Binary(tiles)}}; });
COMPARE_FORM("ply", "ply-txt", "grid.ply", true, [](size_t tiles) { return Files{{"grid.ply", Ascii(tiles)}}; });
// clang-format on

}  // namespace comparefiles
