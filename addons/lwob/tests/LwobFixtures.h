/*
 * Builds LWOB files in memory and runs the "lwob" reader on them. The chunk builders return
 * finished byte strings that a test joins with + and wraps in Lwob, while Polygon appends to a
 * Bytes that the test puts into a POLS or PCHS chunk itself.
 */
#pragma once

#include "addons/contract/testing/ReaderHarness.h"
#include "addons/iff/tests/IffBytes.h"
#include "addons/lwob/LwobFormat.h"

#include <array>
#include <initializer_list>
#include <string>

namespace lwobtest {

using ifftest::Bytes;
using ifftest::Chunk;
using ifftest::SubChunk;

inline std::string Lwob(const std::string& chunks)
{
  return ifftest::Form("LWOB", chunks);
}

inline std::string PointsChunk(std::initializer_list<std::array<float, 3>> points)
{
  Bytes b;
  for (const auto& p : points)
    b.F32(p[0]).F32(p[1]).F32(p[2]);
  return Chunk("PNTS", b);
}

// PNTS with the corners of the unit square in z = 0, then (0, 0, 1).
inline std::string SquarePoints()
{
  return PointsChunk({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}});
}

// Writes no details: after a negative surface the caller has to append a 16-bit detail count and
// that many polygons, or the reader takes the following bytes for them.
inline Bytes& Polygon(Bytes& b, std::initializer_list<int> indices, int surface)
{
  b.U16(unsigned(indices.size()));
  for (int i : indices)
    b.U16(unsigned(i));
  b.S16(surface);
  return b;
}

inline std::string Surfaces(std::initializer_list<const char*> names)
{
  Bytes b;
  for (const char* name : names)
    b.Name(name);
  return Chunk("SRFS", b);
}

inline std::string Surface(const std::string& name, const std::string& fields)
{
  return Chunk("SURF", Bytes().Name(name).Text(fields));
}

inline const readertest::Reader& LwobReader()
{
  static readertest::Reader reader("lwob");
  return reader;
}

inline readertest::Traced RunTraced(const std::string& bytes, const std::string& name = "test.lwo")
{
  return LwobReader().RunBytesTraced(bytes, name);
}

}  // namespace lwobtest
