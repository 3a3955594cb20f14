// libFuzzer target for the glTF reader's binary form: every input is one
// .glb (the declared target splits its inputs at NUL bytes into a .gltf and
// its .bin, which a GLB's header never survives). The same findings as the
// declared target's count.

#include "fuzz/HostRun.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<fuzzhost::HostRun> gHost;

void require(bool condition, const char* what, const fuzzhost::Outcome& outcome)
{
  if (condition)
    return;
  std::fprintf(stderr, "fuzz-gltf-glb: %s (SetInput %d, Parse %d)\nerrors: %s\n", what,
               int(outcome.setInput), int(outcome.parse), outcome.errors.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  gHost = std::make_unique<fuzzhost::HostRun>(VELURN_ADDON_DIR, "gltf",
                                              std::vector<std::string_view>{"f.glb"});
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
