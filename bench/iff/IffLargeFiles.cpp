/*
 * Builds large model files in memory, the same bytes for the same arguments. The IFF makers
 * collect each payload in a Bytes buffer, then wrap the buffers in chunks and a form; Make3d2
 * writes one flat run of fields instead. Counts are written ahead of their lists and computed from
 * the grid sides, so they must change together with the loops that emit the items. Faces refer to
 * points or edges by position, which makes the order of those loops part of the format.
 */
#include "bench/iff/IffLargeFiles.h"

#include "addons/iff/tests/IffBytes.h"

#include <cmath>

namespace benchiff {

using ifftest::Bytes;
using ifftest::Chunk;

namespace {

float Height(size_t x, size_t y)
{
  return 0.1f * std::sin(0.05f * float(x)) * std::cos(0.05f * float(y));
}

}  // namespace

// Points run along rows of 1000, so point 1234 lies at x 234 in row 1. At least 65536 points are
// needed, because the last quadrangle reaches index 254 * 256 + 254 + 1 + 256 = 65535.
std::string MakeLwob(size_t points)
{
  const size_t side = 1000;
  Bytes pnts;
  for (size_t i = 0; i < points; i++)
    pnts.F32(float(i % side)).F32(Height(i % side, i / side)).F32(float(i / side));
  // A 256 x 256 block of the grid rows keeps every index below 65536.
  const size_t block = 256;
  Bytes pols;
  for (size_t y = 0; y + 1 < block; y++) {
    for (size_t x = 0; x + 1 < block; x++) {
      unsigned a = unsigned(y * block + x);
      // Surface numbers count from 1 in the order of the SRFS names, so the quadrangles alternate
      // between Ground (1) and Grass (2).
      pols.U16(4).U16(a).U16(a + 1).U16(a + 1 + block).U16(a + block).S16(1 + int((x + y) % 2));
    }
  }
  Bytes srfs;
  srfs.Name("Ground").Name("Grass");
  Bytes surf;
  surf.Name("Grass").Text(ifftest::SubChunk("COLR", Bytes().U8(40).U8(200).U8(40).U8(0)));
  return ifftest::Form("LWOB", Chunk("PNTS", pnts) + Chunk("SRFS", srfs) + Chunk("POLS", pols)
                                   + Chunk("SURF", surf));
}

// One more row of points than of quads is written: 500 rows give 501 * 1001 = 501,501 points.
std::string MakeLwo2(size_t rows)
{
  const size_t columns = 1001;
  Bytes pnts;
  for (size_t y = 0; y <= rows; y++)
    for (size_t x = 0; x < columns; x++)
      pnts.F32(float(x)).F32(Height(x, y)).F32(float(y));
  // Indices below 0xFF00 take two bytes; larger ones take four, with a top byte of 0xFF as the
  // mark. 65279 is written as 0xFEFF and 65280 as 0xFF00FF00. The index must fit in 24 bits, or it
  // would run into the mark.
  auto index = [](Bytes& b, uint32_t v) {
    if (v < 0xFF00)
      b.U16(v);
    else
      b.U32(0xFF000000u | v);
  };
  Bytes pols, ptag;
  pols.Text("FACE");
  ptag.Text("SURF");
  uint32_t polygon = 0;
  for (size_t y = 0; y < rows; y++) {
    for (size_t x = 0; x + 1 < columns; x++) {
      uint32_t a = uint32_t(y * columns + x), b = a + 1, c = b + uint32_t(columns),
               d = a + uint32_t(columns);
      // Both triangles share the edge from a to c and run the same way round, so their normals
      // agree.
      uint32_t triangles[2][3] = {{a, d, c}, {a, c, b}};
      for (const auto& t : triangles) {
        pols.U16(3);
        for (uint32_t v : t)
          index(pols, v);
        // PTAG names a polygon by its position in POLS, so the counter must advance once per
        // triangle, in the order they are written.
        index(ptag, polygon++);
        // Squares of 100 x 100 cells alternate between tags 0 and 1, positions in TAGS: the cell
        // at x 150, y 20 gets 1, Grass.
        ptag.U16(unsigned((x / 100 + y / 100) % 2));
      }
    }
  }
  Bytes tags;
  tags.Name("Ground").Name("Grass");
  Bytes layr;
  layr.U16(0).U16(0).F32(0).F32(0).F32(0);
  layr.Name("Grid");
  Bytes surf;
  surf.Name("Grass").Name("");
  surf.Text(ifftest::SubChunk("COLR", Bytes().F32(0.15f).F32(0.8f).F32(0.15f).U16(0)));
  return ifftest::Form("LWO2", Chunk("TAGS", tags) + Chunk("LAYR", layr) + Chunk("PNTS", pnts)
                                   + Chunk("POLS", pols) + Chunk("PTAG", ptag)
                                   + Chunk("SURF", surf));
}

namespace {

// At most 105: a side of 100 makes 29,601 edges, and 106 would make 33,285, more than the signed
// 16-bit count holds.
const int kIobSide = 100;

std::string IobDescription(size_t index)
{
  Bytes name;
  name.Fixed("grid " + std::to_string(index), 18);
  Bytes pnts;
  pnts.S16(kIobSide * kIobSide);
  // One grid step is 65536, and each object is shifted four steps along the second axis. The index
  // must stay below 8192, where that shift would overflow 32 bits.
  for (int y = 0; y < kIobSide; y++)
    for (int x = 0; x < kIobSide; x++)
      pnts.S32(x * 65536).S32(int32_t(index) * 65536 * 4).S32(y * 65536);
  // Edges: rows, then columns, then diagonals; edge numbers follow.
  auto point = [](int x, int y) { return y * kIobSide + x; };
  const int rows = (kIobSide - 1) * kIobSide;
  Bytes edges;
  edges.S16(rows * 2 + (kIobSide - 1) * (kIobSide - 1));
  for (int y = 0; y < kIobSide; y++)
    for (int x = 0; x + 1 < kIobSide; x++)
      edges.S16(point(x, y)).S16(point(x + 1, y));
  for (int x = 0; x < kIobSide; x++)
    for (int y = 0; y + 1 < kIobSide; y++)
      edges.S16(point(x, y)).S16(point(x, y + 1));
  for (int y = 0; y + 1 < kIobSide; y++)
    for (int x = 0; x + 1 < kIobSide; x++)
      edges.S16(point(x, y)).S16(point(x + 1, y + 1));
  // These three give the number of an edge from its start point and must mirror the loops above.
  // Faces list edges, not points: the first cell yields 0, 9999, 19800 and then 9900, 99, 19800,
  // both sharing the diagonal.
  auto row = [](int x, int y) { return y * (kIobSide - 1) + x; };
  auto column = [rows](int x, int y) { return rows + x * (kIobSide - 1) + y; };
  auto diagonal = [rows](int x, int y) { return 2 * rows + y * (kIobSide - 1) + x; };
  const int faceCount = 2 * (kIobSide - 1) * (kIobSide - 1);
  Bytes faces, colors, reflections, transparencies;
  faces.S16(faceCount);
  colors.S16(faceCount);
  reflections.S16(faceCount);
  transparencies.S16(faceCount);
  for (int y = 0; y + 1 < kIobSide; y++) {
    for (int x = 0; x + 1 < kIobSide; x++) {
      faces.S16(row(x, y)).S16(column(x + 1, y)).S16(diagonal(x, y));
      faces.S16(column(x, y)).S16(row(x, y + 1)).S16(diagonal(x, y));
      // The colour, reflection and transparency lists hold one entry per face in face order, hence
      // two rounds for the two triangles of a cell.
      for (int k = 0; k < 2; k++) {
        int shade = (x / 10 + y / 10 + k) % 4;
        colors.U8(60 * shade).U8(200).U8(40);
        reflections.U8(20 * (x % 2)).U8(20 * (x % 2)).U8(20 * (x % 2));
        transparencies.U8(0).U8(0).U8(y % 3 == 0 ? 64 : 0);
      }
    }
  }
  return Chunk("DESC", Chunk("NAME", name) + Chunk("PNTS", pnts) + Chunk("EDGE", edges)
                           + Chunk("FACE", faces)
                           + Chunk("COLR", Bytes().U8(0).U8(128).U8(128).U8(128))
                           + Chunk("CLST", colors) + Chunk("RLST", reflections)
                           + Chunk("TLST", transparencies))
         + Chunk("TOBJ", "");
}

}  // namespace

std::string MakeIob(size_t objects)
{
  std::string body;
  for (size_t i = 0; i < objects; i++)
    body += IobDescription(i);
  return ifftest::Form("TDDD", Chunk("OBJ ", body));
}

std::string Make3d2(size_t objects)
{
  // Vertex indices are signed 16-bit, and 180 * 180 = 32,400 fits. The limit is 181, since 182 *
  // 182 is 33,124.
  const int side = 180;
  Bytes b;
  b.U16(0x3D02).U16(unsigned(objects));
  b.U16(1).U16(0).U16(0).U16(7).U16(0).U16(0).U16(0);
  for (int i = 0; i < 9; i++)
    b.S16(100 * i);
  for (int i = 0; i < 32; i++)
    b.U16(unsigned(i * 0x111) & 0xFFF);
  for (int i = 0; i < 32 + 3; i++)
    b.U16(0);
  b.Text(std::string(86, '\0'));
  for (size_t o = 0; o < objects; o++) {
    b.Fixed("grid" + std::to_string(o), 9).U16(side * side);
    for (int y = 0; y < side; y++)
      for (int x = 0; x < side; x++)
        b.S16(x * 10).S16(int(o) * 50).S16(y * 10);
    b.U16(2 * (side - 1) * (side - 1));
    for (int y = 0; y + 1 < side; y++) {
      for (int x = 0; x + 1 < side; x++) {
        // Indices restart at 0 in each object. The fourth value of a face runs from 0 to 15 and
        // differs between the two triangles of a cell.
        int a = y * side + x;
        b.S16(a).S16(a + 1).S16(a + side).S16((x + y) % 16);
        b.S16(a + 1).S16(a + side + 1).S16(a + side).S16((x + y + 1) % 16);
      }
    }
  }
  return b;
}

}  // namespace benchiff
