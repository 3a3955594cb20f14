// Loads generated large files of the LightWave, Imagine and CAD-3D readers:
// in process through each reader add-on, and the LightWave file end to end
// through addon-probe.

#include "addons/contract/testing/ReaderHarness.h"
#include "bench/iff/IffLargeFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct Input {
  readertest::TempDir dir;
  std::string path;
  size_t size;

  Input(const std::string& name, const std::string& bytes)
      : path(dir.Write(name, bytes)), size(bytes.size())
  {
  }
};

const Input& InputLwob()
{
  static const Input input("grid.lwo", benchiff::MakeLwob(1000000));
  return input;
}

const Input& InputIob()
{
  static const Input input("grids.iob", benchiff::MakeIob(50));
  return input;
}

const Input& Input3d2()
{
  static const Input input("grids.3d2", benchiff::Make3d2(16));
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
    int failed =
        posix_spawn(&pid, VELURN_PROBE, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("addon-probe failed");
      return;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations() * input.size));
}

void BM_LwobLoad(benchmark::State& state)
{
  Load(state, "lwob", InputLwob());
}
void BM_IobLoad(benchmark::State& state)
{
  Load(state, "iob", InputIob());
}
void BM_3d2Load(benchmark::State& state)
{
  Load(state, "3d2", Input3d2());
}
void BM_LwobProbe(benchmark::State& state)
{
  Probe(state, VELURN_ADDON_DIR "/lwob-reader", InputLwob());
}

BENCHMARK(BM_LwobLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IobLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_3d2Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LwobProbe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
