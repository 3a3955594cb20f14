// The comparison bench's OBJ files, as modellers export them: a material
// library of two colours, then per tile an object with its vertices (and
// their normals in the second form), its material and its faces, numbered
// through the whole file.

#include "bench/compare/CompareFiles.h"

#include <cmath>

namespace comparefiles {

namespace {

constexpr size_t kTileVertices = kTileSide * kTileSide;

// The height field's normal at vertex v, from its slope rather than its
// rounded heights, as a modeller's smooth normals are.
Vertex Normal(size_t v)
{
  float col = float(v % kTileSide), row = float(v / kTileSide);
  float dx = 0.14f * std::cos(0.07f * col) * std::cos(0.05f * row);
  float dy = -0.1f * std::sin(0.07f * col) * std::sin(0.05f * row);
  float length = std::sqrt(dx * dx + dy * dy + 1.0f);
  auto round = [](float n) { return std::round(n * 1e4f) / 1e4f; };
  return {round(-dx / length), round(-dy / length), round(1.0f / length)};
}

Files Obj(size_t tiles, bool normals)
{
  Text t;
  t << "# height field, " << tiles * kTileTriangles << " triangles\nmtllib grid.mtl\n";
  for (size_t tile = 0; tile < tiles; tile++) {
    t << "o tile" << tile << "\n";
    for (size_t v = 0; v < kTileVertices; v++) {
      t << "v ";
      t.Point(At(tile, v)) << "\n";
    }
    if (normals)
      for (size_t v = 0; v < kTileVertices; v++) {
        t << "vn ";
        t.Point(Normal(v)) << "\n";
      }
    t << (tile % 2 ? "usemtl Grass\n" : "usemtl Sand\n");
    size_t base = tile * kTileVertices + 1;  // counted from 1
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      t << "f";
      for (size_t corner : {base + a, base + b, base + c}) {
        t << " " << corner;
        if (normals)
          t << "//" << corner;
      }
      t << "\n";
    });
  }
  std::string materials =
      "newmtl Sand\nKa 0 0 0\nKd 0.78 0.67 0.24\nKs 0.2 0.2 0.2\nNs 20\n\n"
      "newmtl Grass\nKa 0 0 0\nKd 0.24 0.67 0.24\nKs 0.2 0.2 0.2\nNs 20\n";
  return {{"grid.obj", std::move(t.Data())}, {"grid.mtl", materials}};
}

}  // namespace

// clang-format off
COMPARE_FORM("obj", "obj", "grid.obj", true, [](size_t tiles) { return Obj(tiles, false); });
COMPARE_FORM("obj", "obj-vn", "grid.obj", true, [](size_t tiles) { return Obj(tiles, true); });
// clang-format on

}  // namespace comparefiles
