/*
 * Builds Imagine files in memory for tests and runs them through the reader. Each helper returns
 * the bytes of one complete chunk as a string, so a file is made by joining strings and nesting
 * them: sub-chunks in Desc, descriptions and Tobj in Obj, and objects in Iob. The order of joining
 * is the order in which the parser meets the chunks.
 */
#pragma once

#include "addons/contract/testing/ReaderHarness.h"
#include "addons/iff/tests/IffBytes.h"

#include <array>
#include <string>
#include <vector>

namespace iobtest {

using ifftest::Bytes;
using ifftest::Chunk;

inline std::string Iob(const std::string& chunks)
{
  return ifftest::Form("TDDD", chunks);
}
inline std::string Obj(const std::string& body)
{
  return Chunk("OBJ ", body);
}
inline std::string Desc(const std::string& body)
{
  return Chunk("DESC", body);
}
inline std::string Tobj()
{
  return Chunk("TOBJ", "");
}
inline std::string Name(const std::string& name)
{
  // ReadNameChunk rejects any length but 18, so the field is always written at that size.
  return Chunk("NAME", Bytes().Fixed(name, 18));
}

inline Bytes& Fraction(Bytes& b, double v)
{
  // 16.16 fixed point: 0.5 is written as 32768, and what is finer than 1/65536 is cut off.
  b.S32(int32_t(v * 65536.0));
  return b;
}

inline std::string Points(const std::vector<std::array<double, 3>>& points)
{
  Bytes b;
  b.S16(int(points.size()));
  for (const auto& p : points)
    Fraction(Fraction(Fraction(b, p[0]), p[1]), p[2]);
  return Chunk("PNTS", b);
}

inline std::string Edges(const std::vector<std::array<int, 2>>& edges)
{
  Bytes b;
  b.S16(int(edges.size()));
  for (const auto& e : edges)
    b.S16(e[0]).S16(e[1]);
  return Chunk("EDGE", b);
}

inline std::string Faces(const std::vector<std::array<int, 3>>& faces)
{
  Bytes b;
  b.S16(int(faces.size()));
  for (const auto& f : faces)
    b.S16(f[0]).S16(f[1]).S16(f[2]);
  return Chunk("FACE", b);
}

// COLR, REFL, TRAN, SPC1: a pad byte, then red, green, blue.
inline std::string Color(const std::string& id, int r, int g, int b)
{
  return Chunk(id, Bytes().U8(0).U8(r).U8(g).U8(b));
}

// CLST, RLST, TLST.
inline std::string List(const std::string& id, const std::vector<std::array<int, 3>>& colors)
{
  Bytes b;
  b.S16(int(colors.size()));
  for (const auto& c : colors)
    b.U8(c[0]).U8(c[1]).U8(c[2]);
  return Chunk(id, b);
}

// A unit square in z = 0 as two triangles over five edges.
inline std::string Square()
{
  // Face {0, 1, 2} gives the triangle 0, 1, 2. Face {3, 4, 2} starts from edge (2, 3) and takes 0
  // from edge (3, 0), giving 2, 3, 0.
  return Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
         + Edges({{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}) + Faces({{0, 1, 2}, {3, 4, 2}});
}

inline const readertest::Reader& IobReader()
{
  // Built on the first call and then shared by all later ones.
  static readertest::Reader reader("iob");
  return reader;
}

inline readertest::Traced RunTraced(const std::string& bytes, const std::string& name = "test.iob")
{
  return IobReader().RunBytesTraced(bytes, name);
}

}  // namespace iobtest
