// The comparison bench's Geomview OFF file, the plain form mesh tools write:
// the counts, the vertices, then each triangle's three indices from 0.

#include "bench/compare/CompareFiles.h"

namespace comparefiles {

namespace {

constexpr size_t kTileVertices = kTileSide * kTileSide;

std::string Goff(size_t tiles)
{
  Text t;
  t << "OFF\n" << tiles * kTileVertices << " " << tiles * kTileTriangles << " 0\n";
  for (size_t tile = 0; tile < tiles; tile++)
    for (size_t v = 0; v < kTileVertices; v++)
      t.Point(At(tile, v)) << "\n";
  for (size_t tile = 0; tile < tiles; tile++) {
    size_t base = tile * kTileVertices;
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      t << "3 " << base + a << " " << base + b << " " << base + c << "\n";
    });
  }
  return std::move(t.Data());
}

}  // namespace

COMPARE_WRITER("goff", "grid.off", true, [](size_t tiles) {
  return Files{{"grid.off", Goff(tiles)}};
});

}  // namespace comparefiles
