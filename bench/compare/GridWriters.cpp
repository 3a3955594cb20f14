// The writers of the formats of the first readers; a reader may bring its
// own (COMPARE_WRITER in its declaration).

#include "bench/compare/CompareFiles.h"

#include <algorithm>
#include <cmath>

namespace comparefiles {

namespace {

constexpr size_t kTileVertices = kTileSide * kTileSide;

// Spells out all three points of each triangle, so neighbours share nothing; the f line ahead of a
// tile colours all its patches.
std::string Nff(size_t tiles)
{
  Text t;
  t << "v\nfrom 50 -80 120\nat 50 50 0\nup 0 0 1\nangle 40\nhither 1\nresolution 640 480\n";
  t << "b 0.1 0.1 0.2\nl 0 0 300\n";
  for (size_t tile = 0; tile < tiles; tile++) {
    t << (tile % 2 ? "f 0.3 0.7 0.3 0.8 0.2 20 0 1\n" : "f 0.6 0.5 0.3 0.8 0.2 20 0 1\n");
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      t << "p 3\n";
      for (size_t v : {a, b, c})
        t.Point(At(tile, v)) << "\n";
    });
  }
  // Data() returns a reference to the member, so without the move the whole text would be copied
  // here.
  return std::move(t.Data());
}

// Each tile is an object with its own point table, so corner numbers start at 0 again, unlike in
// Off.
std::string NffWtk(size_t tiles)
{
  Text t;
  t << "nff\nversion 2.1\n";
  for (size_t tile = 0; tile < tiles; tile++) {
    t << "tile" << tile << "\n" << kTileVertices << "\n";
    for (size_t v = 0; v < kTileVertices; v++)
      t.Point(At(tile, v)) << "\n";
    t << kTileTriangles << "\n";
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      t << "3 " << a << " " << b << " " << c << (tile % 2 ? " 0x4b4\n" : " 0x985\n");
    });
  }
  return std::move(t.Data());
}

// Layers declared in the table carry the colours and faces pick one by name, so both spellings
// must agree.
std::string Dxf(size_t tiles)
{
  Text t;
  t << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1014\n  0\nENDSEC\n";
  t << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n";
  t << "  0\nLAYER\n  2\nGROUND\n 70\n0\n 62\n3\n  6\nCONTINUOUS\n";
  t << "  0\nLAYER\n  2\nSAND\n 70\n0\n 62\n2\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n";
  t << "  0\nSECTION\n  2\nENTITIES\n";
  for (size_t tile = 0; tile < tiles; tile++) {
    const char* layer = tile % 2 ? "SAND" : "GROUND";
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      t << "  0\n3DFACE\n  8\n" << layer << "\n";
      // A 3DFACE has four corners; repeating the third makes it a triangle.
      size_t corners[4] = {a, b, c, c};
      for (int k = 0; k < 4; k++) {
        Vertex p = At(tile, corners[k]);
        // The corner number is the last digit of the group code: corner 2 gets 12, 22 and 32 for
        // x, y and z.
        t << " 1" << size_t(k) << "\n";
        t.Num(p.x) << "\n 2" << size_t(k) << "\n";
        t.Num(p.y) << "\n 3" << size_t(k) << "\n";
        t.Num(p.z) << "\n";
      }
    });
  }
  t << "  0\nENDSEC\n  0\nEOF\n";
  return std::move(t.Data());
}

// The header names the other two files, so its text must match the keys returned.
std::map<std::string, std::string> Off(size_t tiles)
{
  Text header, geometry, colors;
  header << "name grid\ntype polygon\ngeometry indexed_poly fff grid.geom\n";
  header << "polygon_colors indexed fff grid.ipcol\n";
  size_t faces = tiles * kTileTriangles;
  geometry << tiles * kTileVertices << " " << faces << " " << 3 * faces / 2 << "\n";
  for (size_t tile = 0; tile < tiles; tile++)
    for (size_t v = 0; v < kTileVertices; v++)
      geometry.Point(At(tile, v)) << "\n";
  for (size_t tile = 0; tile < tiles; tile++) {
    size_t base = tile * kTileVertices + 1;  // counted from 1
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      geometry << "3 " << base + a << " " << base + b << " " << base + c << "\n";
    });
  }
  colors << "2 " << faces << "\n0.6 0.5 0.3\n0.3 0.7 0.3\n";
  for (size_t tile = 0; tile < tiles; tile++)
    for (size_t f = 0; f < kTileTriangles; f++)
      colors << (tile % 2 ? "2\n" : "1\n");
  return {{"grid.off", std::move(header.Data())},
          {"grid.geom", std::move(geometry.Data())},
          {"grid.ipcol", std::move(colors.Data())}};
}

// 3D Studio: one object per tile (a mesh takes at most 65535 vertices).
size_t Begin3ds(Bytes& b, uint32_t id)
{
  // Returns where the chunk starts; the zero holds the place of the length until End3ds knows it.
  size_t at = b.Size();
  b.U16(id).U32(0);
  return at;
}

// The length sits after the two-byte id and counts the six header bytes and all nested chunks: the
// version chunk gets 2 + 4 + 4 = 10. End a chunk only after everything inside it is written.
void End3ds(Bytes& b, size_t at)
{
  b.Patch32(at + 2, uint32_t(b.Size() - at));
}

// Corner numbers are local to a tile's object, so 16 bits suffice however many tiles there are.
std::string Studio(size_t tiles)
{
  Bytes b(false);
  size_t main = Begin3ds(b, 0x4D4D);
  size_t version = Begin3ds(b, 0x0002);
  b.U32(3);
  End3ds(b, version);
  size_t edit = Begin3ds(b, 0x3D3D);
  for (const char* name : {"Sand", "Grass"}) {
    size_t material = Begin3ds(b, 0xAFFF);
    size_t title = Begin3ds(b, 0xA000);
    b.Raw(name).U8(0);
    End3ds(b, title);
    size_t diffuse = Begin3ds(b, 0xA020);
    size_t rgb = Begin3ds(b, 0x0011);
    b.U8(name[0] == 'S' ? 200 : 60).U8(170).U8(60);
    End3ds(b, rgb);
    End3ds(b, diffuse);
    End3ds(b, material);
  }
  for (size_t tile = 0; tile < tiles; tile++) {
    size_t object = Begin3ds(b, 0x4000);
    b.Raw("tile" + std::to_string(tile)).U8(0);
    size_t mesh = Begin3ds(b, 0x4100);
    size_t vertices = Begin3ds(b, 0x4110);
    b.U16(uint32_t(kTileVertices));
    for (size_t v = 0; v < kTileVertices; v++) {
      Vertex p = At(tile, v);
      b.F32(p.x).F32(p.y).F32(p.z);
    }
    End3ds(b, vertices);
    size_t faces = Begin3ds(b, 0x4120);
    b.U16(uint32_t(kTileTriangles));
    ForEachTriangle([&](size_t x, size_t y, size_t z) { b.U16(x).U16(y).U16(z).U16(7); });
    // The material list lies inside the faces chunk and finds its material by the title written
    // above.
    size_t list = Begin3ds(b, 0x4130);
    b.Raw(tile % 2 ? "Grass" : "Sand").U8(0).U16(uint32_t(kTileTriangles));
    for (size_t f = 0; f < kTileTriangles; f++)
      b.U16(uint32_t(f));
    End3ds(b, list);
    End3ds(b, faces);
    End3ds(b, mesh);
    End3ds(b, object);
  }
  End3ds(b, edit);
  End3ds(b, main);
  return std::move(b.Data());
}

// IFF chunks, big-endian, padded to even lengths.
std::string Chunk(const char* id, const std::string& body)
{
  // The length counts the body alone, neither the eight bytes of id and length nor the pad: a body
  // of 5 bytes stores 5 and takes 14 in all. The id needs four characters.
  Bytes b(true);
  b.Raw(std::string(id, 4)).U32(uint32_t(body.size())).Raw(body);
  if (body.size() % 2)
    b.U8(0);
  return std::move(b.Data());
}

// Ends the name with a zero byte and adds another when the length is odd: "Sand" takes 6 bytes,
// and so does "Grass".
std::string EvenName(const std::string& name)
{
  std::string s = name + '\0';
  if (s.size() % 2)
    s += '\0';
  return s;
}

// LightWave indexes points with 16 bits: six tiles of points are all it can
// name, so tile t's polygons use the points of tile t % 6.
constexpr size_t kLwobPointTiles = 6;

// Beyond six tiles the triangles lie on points already used: tile 7 starts at point 10,000, like
// tile 1. The triangle count still grows with the tiles, and as six is even, tiles sharing points
// also share a surface.
std::string Lwob(size_t tiles)
{
  Bytes points(true), polygons(true);
  size_t pointTiles = std::min(tiles, kLwobPointTiles);
  for (size_t tile = 0; tile < pointTiles; tile++)
    for (size_t v = 0; v < kTileVertices; v++) {
      Vertex p = At(tile, v);
      // Height goes second, the axis that is up in LightWave. Swapping two axes mirrors the grid,
      // so the polygons below list c before b to keep their facing.
      points.F32(p.x).F32(p.z).F32(p.y);
    }
  for (size_t tile = 0; tile < tiles; tile++) {
    size_t base = (tile % kLwobPointTiles) * kTileVertices;
    // Surfaces are numbered from 1 in the order of the SRFS names.
    uint32_t surface = tile % 2 ? 2 : 1;
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      polygons.U16(3).U16(uint32_t(base + a)).U16(uint32_t(base + c)).U16(uint32_t(base + b));
      polygons.U16(surface);
    });
  }
  std::string surfaces;
  const char* names[] = {"Sand", "Grass"};
  const uint8_t colors[2][3] = {{200, 170, 60}, {60, 170, 60}};
  for (int s = 0; s < 2; s++) {
    Bytes color(true);
    // Chunks inside SURF have 16-bit lengths, so Chunk, which writes 32 bits, can't be used here.
    color.Raw("COLR").U16(4).U8(colors[s][0]).U8(colors[s][1]).U8(colors[s][2]).U8(0);
    surfaces += Chunk("SURF", EvenName(names[s]) + color.Data());
  }
  std::string body = "LWOB" + Chunk("PNTS", points.Data())
                     + Chunk("SRFS", EvenName("Sand") + EvenName("Grass"))
                     + Chunk("POLS", polygons.Data()) + surfaces;
  return Chunk("FORM", body);
}

// LightWave 6: one layer of every tile's points (four-byte indices reach
// them all), the triangles, and a polygon tag per triangle for its surface.
std::string Lwo2(size_t tiles)
{
  Bytes points(true), polygons(true), polygonTags(true);
  // Numbers below 0xFF00 take two bytes, larger ones four with 0xFF on top to mark the long form:
  // 65,279 is written FE FF, 65,280 as FF 00 FF 00. The number itself must fit in 24 bits.
  auto index = [](Bytes& b, uint32_t v) {
    if (v < 0xFF00)
      b.U16(v);
    else
      b.U32(0xFF000000u | v);
  };
  for (size_t tile = 0; tile < tiles; tile++)
    for (size_t v = 0; v < kTileVertices; v++) {
      Vertex p = At(tile, v);
      points.F32(p.x).F32(p.z).F32(p.y);
    }
  polygons.Raw("FACE");
  polygonTags.Raw("SURF");
  // Runs on across tiles, since a tag names its polygon by its place in POLS.
  uint32_t polygon = 0;
  for (size_t tile = 0; tile < tiles; tile++) {
    uint32_t base = uint32_t(tile * kTileVertices);
    ForEachTriangle([&](size_t a, size_t b, size_t c) {
      polygons.U16(3);
      index(polygons, base + uint32_t(a));
      index(polygons, base + uint32_t(c));
      index(polygons, base + uint32_t(b));
      index(polygonTags, polygon++);
      // Counted from 0 into TAGS, unlike Lwob's surfaces.
      polygonTags.U16(tile % 2 ? 1 : 0);
    });
  }
  Bytes layer(true);
  layer.U16(0).U16(0).F32(0).F32(0).F32(0).Raw(EvenName("grid"));
  std::string surfaces;
  const char* names[] = {"Sand", "Grass"};
  const float colors[2][3] = {{0.78f, 0.67f, 0.24f}, {0.24f, 0.67f, 0.24f}};
  for (int s = 0; s < 2; s++) {
    Bytes color(true);
    color.Raw("COLR").U16(14).F32(colors[s][0]).F32(colors[s][1]).F32(colors[s][2]).U16(0);
    surfaces += Chunk("SURF", EvenName(names[s]) + EvenName("") + color.Data());
  }
  std::string body = "LWO2" + Chunk("TAGS", EvenName("Sand") + EvenName("Grass"))
                     + Chunk("LAYR", layer.Data()) + Chunk("PNTS", points.Data())
                     + Chunk("POLS", polygons.Data()) + Chunk("PTAG", polygonTags.Data())
                     + surfaces;
  return Chunk("FORM", body);
}

// trueSpace: a PolH chunk per tile, each with its Mat1 material.
size_t BeginCob(Bytes& b, const char* type, uint32_t minor, uint32_t id, uint32_t parent)
{
  // A header of 20 bytes with the length last, still zero. Returns the offset of the data after
  // it, not of the chunk's start.
  b.Raw(std::string(type, 4)).U16(0).U16(minor).U32(id).U32(parent).U32(0);
  return b.Size();
}

// The data starts just past the length field, hence the 4. Unlike in End3ds, the header isn't
// counted.
void EndCob(Bytes& b, size_t start)
{
  b.Patch32(start - 4, uint32_t(b.Size() - start));
}

// Ids count up through the chunks: tile 0 has object 1 and material 2, tile 1 has 3 and 4. The
// material names its object as parent, which ties the two together.
std::string Cob(size_t tiles)
{
  Bytes b(false);
  b.Raw("Caligari V00.01BLH" + std::string(13, ' ') + "\n");
  uint32_t id = 1;
  for (size_t tile = 0; tile < tiles; tile++) {
    uint32_t object = id++;
    size_t data = BeginCob(b, "PolH", 2, object, 0);
    std::string name = "tile" + std::to_string(tile);
    b.U16(0).U16(uint32_t(name.size())).Raw(name);
    // Origin and three unit axes, then an identity placement of three rows of four, so the points
    // stay where At puts them.
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f})
      b.F32(v);
    for (float v : {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f})
      b.F32(v);
    b.U32(uint32_t(kTileVertices));
    for (size_t v = 0; v < kTileVertices; v++) {
      Vertex p = At(tile, v);
      b.F32(p.x).F32(p.y).F32(p.z);
    }
    b.U32(1).F32(0.0f).F32(0.0f);  // assimp builds no mesh without texture vertices
    b.U32(uint32_t(kTileTriangles));
    ForEachTriangle([&](size_t x, size_t y, size_t z) {
      b.U8(0).U16(3).U16(0);
      for (size_t corner : {x, y, z})
        b.U32(uint32_t(corner)).U32(0);
    });
    EndCob(b, data);
    size_t material = BeginCob(b, "Mat1", 5, id++, object);
    b.U16(0).Raw("pf").U8(30);
    float green = tile % 2 ? 0.7f : 0.5f;
    for (float v : {0.5f, green, 0.3f, 1.0f, 0.3f, 0.5f, 0.2f, 1.0f})
      b.F32(v);
    EndCob(b, material);
  }
  BeginCob(b, "END ", 1, id, 0);
  return std::move(b.Data());
}

// Imagine: one description per tile; faces name three edges.
std::string IobTile(size_t tile)
{
  // Fixed point with 16 fraction bits: 1.5 becomes 98,304. Going through int32_t gives negative
  // heights in two's complement, -0.5 as 0xFFFF8000.
  auto fraction = [](float v) { return uint32_t(int32_t(std::lround(v * 65536.0f))); };
  Bytes points(true), edges(true), faces(true), colors(true);
  points.U16(uint32_t(kTileVertices));
  for (size_t v = 0; v < kTileVertices; v++) {
    Vertex p = At(tile, v);
    points.U32(fraction(p.x)).U32(fraction(p.y)).U32(fraction(p.z));
  }
  // Edges are numbered in three runs: 9,900 along rows, 9,900 along columns, then 9,801 diagonals,
  // 29,601 in all. The three functions below work out an edge's number from its column and row, so
  // the loops that write the edges must keep exactly that order.
  const size_t rowEdges = (kTileSide - 1) * kTileSide;
  auto row = [](size_t c, size_t r) { return r * (kTileSide - 1) + c; };
  auto column = [](size_t c, size_t r) { return rowEdges + c * (kTileSide - 1) + r; };
  auto diagonal = [](size_t c, size_t r) { return 2 * rowEdges + r * (kTileSide - 1) + c; };
  edges.U16(uint32_t(2 * rowEdges + (kTileSide - 1) * (kTileSide - 1)));
  for (size_t r = 0; r < kTileSide; r++)
    for (size_t c = 0; c + 1 < kTileSide; c++)
      edges.U16(uint32_t(r * kTileSide + c)).U16(uint32_t(r * kTileSide + c + 1));
  for (size_t c = 0; c < kTileSide; c++)
    for (size_t r = 0; r + 1 < kTileSide; r++)
      edges.U16(uint32_t(r * kTileSide + c)).U16(uint32_t((r + 1) * kTileSide + c));
  for (size_t r = 0; r + 1 < kTileSide; r++)
    for (size_t c = 0; c + 1 < kTileSide; c++)
      edges.U16(uint32_t(r * kTileSide + c)).U16(uint32_t((r + 1) * kTileSide + c + 1));
  faces.U16(uint32_t(kTileTriangles));
  colors.U16(uint32_t(kTileTriangles));
  for (size_t r = 0; r + 1 < kTileSide; r++)
    for (size_t c = 0; c + 1 < kTileSide; c++) {
      // The same two triangles as ForEachTriangle, by edges: the first quad gives 0, 9,999, 19,800
      // and then 9,900, 99, 19,800. Both use the quad's diagonal.
      faces.U16(uint32_t(row(c, r))).U16(uint32_t(column(c + 1, r))).U16(uint32_t(diagonal(c, r)));
      faces.U16(uint32_t(column(c, r))).U16(uint32_t(row(c, r + 1))).U16(uint32_t(diagonal(c, r)));
      for (int k = 0; k < 2; k++)
        colors.U8(tile % 2 ? 60 : 200).U8(170).U8(60);
    }
  Bytes name(true), color(true);
  name.Fixed("tile" + std::to_string(tile), 18);
  color.U8(0).U8(128).U8(128).U8(128);
  return Chunk("DESC", Chunk("NAME", name.Data()) + Chunk("PNTS", points.Data())
                           + Chunk("EDGE", edges.Data()) + Chunk("FACE", faces.Data())
                           + Chunk("COLR", color.Data()) + Chunk("CLST", colors.Data()))
         + Chunk("TOBJ", "");
}

std::string Iob(size_t tiles)
{
  std::string body;
  for (size_t tile = 0; tile < tiles; tile++)
    body += IobTile(tile);
  return Chunk("FORM", "TDDD" + Chunk("OBJ ", body));
}

// CAD-3D 2.0: a header with lights and palette, then one object per tile
// with 16-bit whole coordinates.
std::string Cad3d(size_t tiles)
{
  // The header comes to 256 bytes, 4 + 14 + 18 + 64 + 70 + 86 from the writes below, and the
  // objects follow directly, so a field that changes size shifts them all.
  Bytes b(true);
  b.U16(0x3D02).U16(uint32_t(tiles));
  b.U16(1).U16(0).U16(0).U16(7).U16(0).U16(0).U16(0);
  for (int i = 0; i < 9; i++)
    b.U16(uint32_t(100 * i));
  for (int i = 0; i < 32; i++)
    b.U16(uint32_t(i * 0x111) & 0xFFF);
  for (int i = 0; i < 35; i++)
    b.U16(0);
  b.Raw(std::string(86, '\0'));
  for (size_t tile = 0; tile < tiles; tile++) {
    b.Fixed("tile" + std::to_string(tile), 9).U16(uint32_t(kTileVertices));
    for (size_t v = 0; v < kTileVertices; v++) {
      Vertex p = At(tile, v);
      // Height is scaled by ten before the fraction is dropped, 1.37 to 13, as whole units alone
      // would leave only a few steps. The cast to int32_t comes first because turning a negative
      // float straight into an unsigned type is undefined; U16 then keeps the low 16 bits, -13 as
      // 0xFFF3.
      b.U16(uint32_t(int32_t(p.x))).U16(uint32_t(int32_t(p.z * 10.0f))).U16(uint32_t(int32_t(p.y)));
    }
    b.U16(uint32_t(kTileTriangles));
    ForEachTriangle([&](size_t x, size_t y, size_t z) {
      b.U16(uint32_t(x)).U16(uint32_t(y)).U16(uint32_t(z)).U16(uint32_t(tile % 16));
    });
  }
  return std::move(b.Data());
}

}  // namespace

// clang-format off
COMPARE_WRITER("nff", "grid.nff", true, [](size_t tiles) { return Files{{"grid.nff", Nff(tiles)}}; });
COMPARE_WRITER("dxf", "grid.dxf", true, [](size_t tiles) { return Files{{"grid.dxf", Dxf(tiles)}}; });
COMPARE_WRITER("3ds", "grid.3ds", true, [](size_t tiles) { return Files{{"grid.3ds", Studio(tiles)}}; });
COMPARE_WRITER("lwob", "grid.lwo", true, [](size_t tiles) { return Files{{"grid.lwo", Lwob(tiles)}}; });
COMPARE_WRITER("lwo2", "grid.lwo", true, [](size_t tiles) { return Files{{"grid.lwo", Lwo2(tiles)}}; });
COMPARE_WRITER("cob", "grid.cob", true, [](size_t tiles) { return Files{{"grid.cob", Cob(tiles)}}; });
COMPARE_WRITER("nffwtk", "grid.nff", false, [](size_t tiles) { return Files{{"grid.nff", NffWtk(tiles)}}; });
// Off already returns a map of files, so it needs no lambda to wrap it.
COMPARE_WRITER("off", "grid.off", false, Off);
COMPARE_WRITER("iob", "grid.iob", false, [](size_t tiles) { return Files{{"grid.iob", Iob(tiles)}}; });
COMPARE_WRITER("3d2", "grid.3d2", false, [](size_t tiles) { return Files{{"grid.3d2", Cad3d(tiles)}}; });
// clang-format on

}  // namespace comparefiles
