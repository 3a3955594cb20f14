// Loads generated NFF and WorldToolKit NFF files of 200,000 polygons: in
// process through the reader add-on, and end to end through addon-probe.

#include "addons/contract/testing/ReaderHarness.h"
#include "bench/nff/NffFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const size_t kPolygons = 200000;

struct Input {
  readertest::TempDir dir;
  std::string path;
  size_t size;

  Input(const std::string& name, const std::string& bytes)
      : path(dir.Write(name, bytes)), size(bytes.size())
  {
  }
};

const Input& NffInput()
{
  static const Input input("grid.nff", nffbench::MakeNff(kPolygons));
  return input;
}

const Input& WtkInput()
{
  static const Input input("grid-wtk.nff", nffbench::MakeNffWtk(kPolygons));
  return input;
}

void Load(benchmark::State& state, const char* format, const Input& input)
{
  readertest::Reader reader(format);
  for (auto _ : state) {
    readertest::Result result = reader.Run(input.path);
    if (!result.Ok()) {
      state.SkipWithError(result.errors.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.scene.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * input.size));
}

// The probe as a user runs it, without -s.
void Probe(benchmark::State& state, const char* module, const Input& input)
{
  for (auto _ : state) {
    const char* argv[] = {VELURN_PROBE, module, input.path.c_str(), nullptr};
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int failed = posix_spawn(&pid, VELURN_PROBE, &actions, nullptr, const_cast<char**>(argv),
                             environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("addon-probe failed");
      return;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations() * input.size));
}

void BM_NffLoad(benchmark::State& state) { Load(state, "nff", NffInput()); }
void BM_NffWtkLoad(benchmark::State& state) { Load(state, "nffwtk", WtkInput()); }
void BM_NffProbe(benchmark::State& state)
{
  Probe(state, VELURN_ADDON_DIR "/nff-reader", NffInput());
}
void BM_NffWtkProbe(benchmark::State& state)
{
  Probe(state, VELURN_ADDON_DIR "/nffwtk-reader", WtkInput());
}

}  // namespace

BENCHMARK(BM_NffLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NffProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NffWtkLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NffWtkProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
