// The comparison bench's STL files, binary and ASCII: every triangle of the
// height field with its facet normal, the vertices written out at each of
// their facets as STL has no shared vertices.

#include "bench/compare/CompareFiles.h"

#include <cmath>

namespace comparefiles {

namespace {

Vertex FacetNormal(const Vertex& a, const Vertex& b, const Vertex& c)
{
  float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  Vertex n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
  float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (length > 0.0f)
    n = {n.x / length, n.y / length, n.z / length};
  return n;
}

template <typename Emit>
void ForEachFacet(size_t tiles, Emit emit)
{
  for (size_t tile = 0; tile < tiles; tile++)
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      Vertex p[3] = {At(tile, a), At(tile, b), At(tile, c)};
      emit(FacetNormal(p[0], p[1], p[2]), p);
    });
}

std::string Binary(size_t tiles)
{
  Bytes b(false);
  b.Fixed("height field, binary", 80).U32(uint32_t(tiles * kTileTriangles));
  ForEachFacet(tiles, [&](const Vertex& n, const Vertex* p) {
    b.F32(n.x).F32(n.y).F32(n.z);
    for (int k = 0; k < 3; k++)
      b.F32(p[k].x).F32(p[k].y).F32(p[k].z);
    b.U16(0);
  });
  return std::move(b.Data());
}

std::string Ascii(size_t tiles)
{
  Text t;
  t << "solid grid\n";
  ForEachFacet(tiles, [&](const Vertex& n, const Vertex* p) {
    t << "  facet normal ";
    t.Point(n) << "\n    outer loop\n";
    for (int k = 0; k < 3; k++) {
      t << "      vertex ";
      t.Point(p[k]) << "\n";
    }
    t << "    endloop\n  endfacet\n";
  });
  t << "endsolid grid\n";
  return std::move(t.Data());
}

}  // namespace

// clang-format off
COMPARE_FORM("stl", "stl", "grid.stl", true, [](size_t tiles) { return Files{{"grid.stl", Binary(tiles)}}; });
COMPARE_FORM("stl", "stl-txt", "grid.stl", true, [](size_t tiles) { return Files{{"grid.stl", Ascii(tiles)}}; });
// clang-format on

}  // namespace comparefiles
