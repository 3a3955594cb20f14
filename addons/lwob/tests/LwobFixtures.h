#pragma once

#include "addons/contract/testing/ReaderHarness.h"
#include "addons/lwob/tests/IffBytes.h"

#include <array>
#include <initializer_list>
#include <memory>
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

inline Bytes& Polygon(Bytes& b, std::initializer_list<int> indices, int surface)
{
  b.U16(unsigned(indices.size()));
  for (int i : indices)
    b.U16(unsigned(i));
  return b.S16(surface);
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

// Runs bytes through the add-on with the trace kept as text.
struct Traced {
  readertest::Result result;
  std::string trace;
};

inline const readertest::Reader& LwobReader()
{
  static readertest::Reader reader("lwob");
  return reader;
}

inline Traced RunTraced(const std::string& bytes, const std::string& name = "test.lwo")
{
  std::unique_ptr<QEVparser> parser(LwobReader().NewParser());
  parser->GetTraceOutput()->SetOutputs(QEV_OUTPUT_KEEP);
  readertest::TempDir dir;
  Traced traced;
  traced.result = LwobReader().Run(*parser, dir.Write(name, bytes));
  traced.trace = parser->GetTraceOutput()->String();
  return traced;
}

}  // namespace lwobtest
