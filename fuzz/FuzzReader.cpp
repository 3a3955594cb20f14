// libFuzzer target for one reader add-on, named by VELURN_FUZZ_FORMAT; with
// VELURN_FUZZ_ONE_FILE every input is that one file instead of the declared
// fuzz files (a GLB, whose header a split at NUL bytes never survives). Besides
// the sanitizers' reports, a scene with an index past its lists, a parser
// that reads the same input differently the second time, or a failed parse
// that hands over a scene or leaves no one-line message, is a finding.

#include "fuzz/HostRun.h"
#include "velurn/Readers.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifndef VELURN_FUZZ_NAME
#define VELURN_FUZZ_NAME VELURN_FUZZ_FORMAT
#endif

namespace {

std::unique_ptr<fuzzhost::HostRun> gHost;

void require(bool condition, const char* what, const fuzzhost::Outcome& outcome)
{
  if (condition)
    return;
  std::fprintf(stderr, "fuzz-%s: %s (SetInput %d, Parse %d)\nerrors: %s\n", VELURN_FUZZ_NAME, what,
               int(outcome.setInput), int(outcome.parse), outcome.errors.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
#ifdef VELURN_FUZZ_ONE_FILE
  std::vector<std::string_view> files{VELURN_FUZZ_ONE_FILE};
#else
  const velurn::DeclaredReader* reader = velurn::FindDeclaredReader(VELURN_FUZZ_FORMAT);
  std::vector<std::string_view> files =
      reader ? reader->fuzzFiles : std::vector<std::string_view>{};
#endif
  gHost = std::make_unique<fuzzhost::HostRun>(VELURN_ADDON_DIR, VELURN_FUZZ_FORMAT, files);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzzhost::Outcome outcome = gHost->Run(data, size);
  require(outcome.repeatable, "a second parse by the same parser ended otherwise", outcome);
  require(outcome.fault.empty(), outcome.fault.c_str(), outcome);
  if (outcome.setInput != 0)
    return 0;
  if (outcome.parse == 0) {
    require(outcome.scene, "a successful parse handed over no scene", outcome);
    return 0;
  }
  require(!outcome.scene, "a failed parse handed over a scene", outcome);
  require(!outcome.errors.empty(), "a failed parse wrote no message", outcome);
  size_t eol = outcome.errors.find('\n');
  require(eol + 1 == outcome.errors.size(), "a failed parse wrote more than one line", outcome);
  require(fuzzhost::Printable(outcome.errors.substr(0, eol)),
          "a failed parse wrote a control character", outcome);
  return 0;
}
