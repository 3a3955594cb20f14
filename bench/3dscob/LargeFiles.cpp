/*
 * Builds large 3D Studio and trueSpace files in memory. Make3ds and MakeCob divide the triangles
 * among equal meshes, GridFor picks one grid shape for all of them, and a writer per format emits
 * it, taking the faces from the shared ForEachTriangle. Lengths are written as 0 and patched once
 * the contents are there, so a chunk must be ended after everything nested in it and before its
 * next sibling begins.
 */
#include "bench/3dscob/LargeFiles.h"

#include "addons/contract/testing/Bytes.h"

#include <cstdint>

namespace bench3dscob {

namespace {

// Chunks whose lengths are patched in once their contents are written.
class Bytes : public readertest::LittleEndianBytes {
public:
  size_t Begin3ds(uint16_t id)
  {
    size_t at = size();
    U16(id).U32(0);
    return at;
  }
  // The length sits after the two-byte id and counts the six header bytes too: a chunk with 4
  // bytes of data gets 10.
  void End3ds(size_t at) { PatchU32(at + 2, uint32_t(size() - at)); }
  // Returns where the chunk's data starts.
  size_t BeginCob(const char* type, int16_t minor, int32_t id, int32_t parent)
  {
    Text(std::string(type, 4)).U16(0).U16(uint16_t(minor)).U32(uint32_t(id));
    U32(uint32_t(parent)).U32(0);
    return size();
  }
  // Here the length is the last field of the 20-byte header and counts the data alone.
  void EndCob(size_t dataStart) { PatchU32(dataStart - 4, uint32_t(size() - dataStart)); }
};

// A grid of cols x rows quads, two triangles each, at height `level`.
struct Grid {
  size_t cols, rows;
  size_t Vertices() const { return (cols + 1) * (rows + 1); }
  size_t Triangles() const { return 2 * cols * rows; }
  size_t At(size_t c, size_t r) const { return r * (cols + 1) + c; }
};

// Finds the smallest rows with 2 * rows * rows >= quads, so the grid is about twice as wide as
// high. 62500 triangles are 31250 quads, giving 125 rows of 250 and 31626 vertices. Remainders are
// dropped: 20 triangles become 3 x 3 quads, 18 triangles.
Grid GridFor(size_t triangles)
{
  size_t quads = triangles / 2;
  size_t rows = 1;
  while (rows * rows * 2 < quads)
    rows++;
  return Grid{quads / rows, rows};
}

template <class Emit>
void ForEachTriangle(const Grid& g, Emit&& emit)
{
  for (size_t r = 0; r < g.rows; r++)
    for (size_t c = 0; c < g.cols; c++) {
      emit(g.At(c, r), g.At(c + 1, r), g.At(c + 1, r + 1));
      emit(g.At(c, r), g.At(c + 1, r + 1), g.At(c, r + 1));
    }
}

void Mesh3ds(Bytes& b, const Grid& g, size_t index)
{
  size_t object = b.Begin3ds(0x4000);
  b.Text("grid" + std::to_string(index) + std::string(1, '\0'));
  size_t mesh = b.Begin3ds(0x4100);
  size_t vertices = b.Begin3ds(0x4110);
  // Counts and indices are 16 bits wide here, so a mesh must stay within 65535 vertices and 65535
  // triangles.
  b.U16(uint16_t(g.Vertices()));
  for (size_t r = 0; r <= g.rows; r++)
    for (size_t c = 0; c <= g.cols; c++) {
      b.F32(float(c));
      b.F32(float(r));
      b.F32(float(index) + 0.01f * float((c * r) % 7));
    }
  b.End3ds(vertices);
  size_t faces = b.Begin3ds(0x4120);
  b.U16(uint16_t(g.Triangles()));
  ForEachTriangle(g, [&](size_t a, size_t v, size_t w) {
    b.U16(uint16_t(a));
    b.U16(uint16_t(v));
    b.U16(uint16_t(w));
    b.U16(7);
  });
  size_t list = b.Begin3ds(0x4130);
  b.Text(std::string("Paint") + '\0');
  b.U16(uint16_t(g.Triangles() / 2));
  // Names faces 0, 2, 4 and so on, the first triangle of each quad; the others stay without a
  // material.
  for (size_t f = 0; f < g.Triangles() / 2; f++)
    b.U16(uint16_t(2 * f));
  b.End3ds(list);
  b.End3ds(faces);
  b.End3ds(mesh);
  b.End3ds(object);
}

void MeshCob(Bytes& b, const Grid& g, size_t index)
{
  // Mesh m takes id 2m + 1 and its material 2m + 2, with the mesh as parent; 16 meshes use 1 to 32
  // and the END chunk gets 33.
  int32_t id = int32_t(2 * index + 1);
  size_t data = b.BeginCob("PolH", 2, id, 0);
  std::string name = "grid" + std::to_string(index);
  b.U16(0);
  b.U16(uint16_t(name.size()));
  b.Text(name);
  const float axes[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  const float position[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, float(index)};
  for (float v : axes)
    b.F32(v);
  for (float v : position)
    b.F32(v);
  b.U32(uint32_t(g.Vertices()));
  for (size_t r = 0; r <= g.rows; r++)
    for (size_t c = 0; c <= g.cols; c++) {
      b.F32(float(c));
      b.F32(float(r));
      b.F32(0.01f * float((c * r) % 7));
    }
  b.U32(0);
  b.U32(uint32_t(g.Triangles()));
  ForEachTriangle(g, [&](size_t a, size_t v, size_t w) {
    b.U8(0);
    b.U16(3);
    b.U16(0);
    for (size_t corner : {a, v, w}) {
      b.U32(uint32_t(corner));
      b.U32(0);
    }
  });
  b.EndCob(data);
  size_t material = b.BeginCob("Mat1", 5, id + 1, id);
  b.U16(0);
  b.Text("pf");
  b.U8(30);
  for (float v : {0.8f, 0.2f, 0.1f, 1.0f, 0.3f, 0.5f, 0.2f, 1.0f})
    b.F32(v);
  b.EndCob(material);
}

}  // namespace

std::string Make3ds(size_t triangles, size_t meshes)
{
  Grid g = GridFor(triangles / meshes);
  Bytes b;
  size_t main = b.Begin3ds(0x4D4D);
  size_t edit = b.Begin3ds(0x3D3D);
  size_t material = b.Begin3ds(0xAFFF);
  size_t name = b.Begin3ds(0xA000);
  b.Text(std::string("Paint") + '\0');
  b.End3ds(name);
  b.End3ds(material);
  for (size_t m = 0; m < meshes; m++)
    Mesh3ds(b, g, m);
  b.End3ds(edit);
  b.End3ds(main);
  return b;
}

std::string MakeCob(size_t triangles, size_t meshes)
{
  Grid g = GridFor(triangles / meshes);
  Bytes b;
  b.Text("Caligari V00.01BLH" + std::string(13, ' ') + "\n");
  for (size_t m = 0; m < meshes; m++)
    MeshCob(b, g, m);
  b.BeginCob("END ", 1, int32_t(2 * meshes + 1), 0);
  return b;
}

}  // namespace bench3dscob
