#pragma once

#include "addons/contract/testing/ReaderHarness.h"

#include <memory>
#include <string>

namespace nfftest {

// The viewpoint block every NFF file starts with.
inline const std::string kViewpoint =
    "v\nfrom 0 0 5\nat 0 0 0\nup 0 1 0\nangle 45\nhither 1\nresolution 64 48\n";

// A run whose trace text is kept for the test to read.
struct Traced {
  readertest::Result result;
  std::string trace;
};

inline Traced RunTraced(const readertest::Reader& reader, const std::string& bytes)
{
  readertest::TempDir dir;
  std::unique_ptr<QEVparser> parser(reader.NewParser());
  parser->GetTraceOutput()->SetOutputs(QEV_OUTPUT_KEEP);
  Traced traced;
  traced.result = reader.Run(*parser, dir.Write("input", bytes));
  traced.trace = parser->GetTraceOutput()->String();
  return traced;
}

}  // namespace nfftest
