/*
 * Builds LWO2 files in memory as byte strings, so that a test states its input chunk by chunk.
 * Finished chunks are joined with + and wrapped by Lwo2; surface fields nest the same way, an
 * ImageBlock inside the fields of a Surface. The order of joining counts: polygon and map indices
 * name points of the latest PNTS, and polygon tags the latest POLS.
 */
#pragma once

#include "addons/contract/testing/ReaderHarness.h"
#include "addons/iff/tests/IffBytes.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace lwo2test {

using ifftest::Bytes;
using ifftest::Chunk;
using ifftest::SubChunk;

// The specular level's sub-chunk id.
constexpr char kSpecularLevel[] = "\x53\x50\x45\x43";

inline std::string Lwo2(const std::string& chunks)
{
  return ifftest::Form("LWO2", chunks);
}

// A variable-length index: two bytes below 0xFF00, else 0xFF and three.
inline Bytes& Index(Bytes& b, uint32_t v)
{
  // A first byte of 0xFF marks the long form, so 0xFEFF is written as FE FF but 0xFF00 as FF 00 FF
  // 00. The value must fit in 24 bits, or it runs into the marker.
  if (v < 0xFF00)
    b.U16(v);
  else
    b.U32(0xFF000000u | v);
  return b;
}

inline std::string Tags(std::initializer_list<const char*> names)
{
  // A name's place in the list, from 0, is the number by which PolygonTags refers to it.
  Bytes b;
  for (const char* name : names)
    b.Name(name);
  return Chunk("TAGS", b);
}

inline std::string Layer(int number, const std::string& name,
                         std::array<float, 3> pivot = {0, 0, 0}, int parent = -2)
{
  Bytes b;
  b.U16(unsigned(number)).U16(0).F32(pivot[0]).F32(pivot[1]).F32(pivot[2]);
  b.Name(name);
  // -2 leaves the parent field out, as -1 is a value that a test may want written.
  if (parent != -2)
    b.S16(parent);
  return Chunk("LAYR", b);
}

inline std::string Points(std::initializer_list<std::array<float, 3>> points)
{
  Bytes b;
  for (const auto& p : points)
    b.F32(p[0]).F32(p[1]).F32(p[2]);
  return Chunk("PNTS", b);
}

// The unit square in z = 0, then (0, 0, 1).
inline std::string SquarePoints()
{
  return Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}});
}

using Polygon = std::vector<uint32_t>;

inline std::string Polygons(const std::string& kind, std::initializer_list<Polygon> polygons)
{
  Bytes b;
  b.Text(kind);
  for (const Polygon& p : polygons) {
    b.U16(unsigned(p.size()));
    for (uint32_t i : p)
      Index(b, i);
  }
  return Chunk("POLS", b);
}

// PTAG pairs of a polygon and a tag.
inline std::string PolygonTags(const std::string& kind,
                               std::initializer_list<std::array<uint32_t, 2>> pairs)
{
  Bytes b;
  b.Text(kind);
  for (const auto& pair : pairs) {
    Index(b, pair[0]);
    // The tag is a plain 16-bit number, while the polygon index before it varies in length.
    b.U16(pair[1]);
  }
  return Chunk("PTAG", b);
}

// A float sub-chunk with its envelope index.
inline std::string Level(const std::string& id, float v)
{
  Bytes b;
  b.F32(v).U16(0);
  return SubChunk(id, b);
}

inline std::string Color(float r, float g, float b)
{
  Bytes body;
  body.F32(r).F32(g).F32(b).U16(0);
  return SubChunk("COLR", body);
}

inline std::string Surface(const std::string& name, const std::string& fields,
                           const std::string& source = "")
{
  // The fields are finished sub-chunks, so they go in as they are, without the end that Name adds.
  return Chunk("SURF", Bytes().Name(name).Name(source).Text(fields));
}

struct PointUv {
  uint32_t point;
  float u, v;
};

// A VMAP of two-dimensional values (TXUV unless told otherwise).
inline std::string VertexMap(const std::string& name, std::initializer_list<PointUv> values,
                             const std::string& kind = "TXUV")
{
  Bytes b;
  b.Text(kind).U16(2);
  b.Name(name);
  // No count is written: the reader takes values until the chunk ends.
  for (const PointUv& p : values)
    Index(b, p.point).F32(p.u).F32(p.v);
  return Chunk("VMAP", b);
}

struct CornerUv {
  uint32_t point, polygon;
  float u, v;
};

inline std::string CornerMap(const std::string& name, std::initializer_list<CornerUv> values)
{
  Bytes b;
  b.Text("TXUV").U16(2);
  b.Name(name);
  for (const CornerUv& c : values) {
    // Point before polygon, the order in which ReadCornerMapChunk reads them.
    Index(b, c.point);
    Index(b, c.polygon).F32(c.u).F32(c.v);
  }
  return Chunk("VMAD", b);
}

inline std::string Clip(uint32_t index, const std::string& still)
{
  return Chunk("CLIP", Bytes().U32(index).Text(SubChunk("STIL", Bytes().Name(still))));
}

// A surface's image layer: its header (ordinal, channel, any more header
// sub-chunks), then the fields that place it.
inline std::string ImageBlock(const std::string& channel, const std::string& fields,
                              const std::string& moreHeader = "")
{
  std::string header =
      Bytes().Name("\x80").str() + SubChunk("CHAN", Bytes().Text(channel)) + moreHeader;
  // IMAP has to come first: ReadBlock takes the block's first sub-chunk as its header and skips
  // the block if that is another kind.
  return SubChunk("BLOK", SubChunk("IMAP", header) + fields);
}

inline std::string Projection(unsigned mode)
{
  return SubChunk("PROJ", Bytes().U16(mode));
}

inline std::string Image(unsigned clip)
{
  // The reader takes this as a variable-length index, so a clip of 0xFF00 or more would be read as
  // the long form.
  return SubChunk("IMAG", Bytes().U16(clip));
}

inline std::string UvMapOf(const std::string& name)
{
  return SubChunk("VMAP", Bytes().Name(name));
}

inline std::string Wrap(unsigned width, unsigned height)
{
  return SubChunk("WRAP", Bytes().U16(width).U16(height));
}

inline const readertest::Reader& Lwo2Reader()
{
  // Made on the first call, then shared by the tests of the program.
  static readertest::Reader reader("lwo2");
  return reader;
}

inline readertest::Traced RunTraced(const std::string& bytes, const std::string& name = "test.lwo")
{
  return Lwo2Reader().RunBytesTraced(bytes, name);
}

}  // namespace lwo2test
