// libFuzzer target for the whole road of a file in a snapshot (SnapshotPath):
// every reader's format check, the parse, the preprocessing, the framing and
// the 3-D view's geometry compile and drawing. Besides the sanitizers'
// reports, a fault SnapshotPath finds, or a failed parse that hands over a
// scene or leaves no one-line message, is a finding.

#include "fuzz/HostRun.h"
#include "fuzz/SnapshotPath.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<fuzzhost::SnapshotPath> gPath;

void require(bool condition, const char* what, const fuzzhost::PathOutcome& outcome)
{
  if (condition)
    return;
  std::fprintf(stderr, "fuzz-snapshot: %s (reader %s, Parse %d)\nerrors: %s\n", what,
               outcome.reader.c_str(), int(outcome.parse), outcome.errors.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  gPath = std::make_unique<fuzzhost::SnapshotPath>(VELURN_ADDON_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzzhost::PathOutcome outcome = gPath->Run(data, size);
  require(outcome.fault.empty(), outcome.fault.c_str(), outcome);
  if (outcome.reader.empty() || outcome.parse == 0)
    return 0;
  require(!outcome.scene, "a failed parse handed over a scene", outcome);
  size_t eol = outcome.errors.find('\n');
  require(!outcome.errors.empty() && eol + 1 == outcome.errors.size(),
          "a failed parse wrote other than one line", outcome);
  return 0;
}
