// Loads generated 3D Studio and trueSpace files of 1,000,000 triangles in 16
// meshes: in process through the reader add-on, and end to end through
// addon-probe.

#include "addons/contract/testing/ReaderHarness.h"
#include "bench/3dscob/LargeFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const size_t kTriangles = 1000000;
const size_t kMeshes = 16;

struct Input {
  readertest::TempDir dir;
  std::string path;
  size_t size;

  Input(const std::string& name, const std::string& bytes)
      : path(dir.Write(name, bytes)), size(bytes.size())
  {
  }
};

const Input& Input3ds()
{
  static const Input input("grids.3ds", bench3dscob::Make3ds(kTriangles, kMeshes));
  return input;
}

const Input& InputCob()
{
  static const Input input("grids.cob", bench3dscob::MakeCob(kTriangles, kMeshes));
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

void BM_3dsLoad(benchmark::State& state) { Load(state, "3ds", Input3ds()); }
void BM_CobLoad(benchmark::State& state) { Load(state, "cob", InputCob()); }
void BM_3dsProbe(benchmark::State& state)
{
  Probe(state, VELURN_ADDON_DIR "/3ds-reader", Input3ds());
}
void BM_CobProbe(benchmark::State& state)
{
  Probe(state, VELURN_ADDON_DIR "/cob-reader", InputCob());
}

}  // namespace

BENCHMARK(BM_3dsLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3dsProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CobLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CobProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
