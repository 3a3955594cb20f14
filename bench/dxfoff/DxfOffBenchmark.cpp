// Loads a generated DXF of 200,000 3DFACEs and an OFF object of 200,000
// quadrilaterals: in process through the reader add-ons, and end to end
// through addon-probe.

#include "addons/contract/testing/ReaderHarness.h"
#include "bench/dxfoff/DxfOffFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const size_t kFaces = 200000;

struct Input {
  readertest::TempDir dir;
  std::string path;  // the file handed to the reader
  size_t size = 0;   // bytes of every file it reads

  Input(const std::map<std::string, std::string>& files, const std::string& main)
  {
    for (const auto& [name, bytes] : files) {
      dir.Write(name, bytes);
      size += bytes.size();
    }
    path = dir.Path() + "/" + main;
  }
};

const Input& DxfInput()
{
  static const Input input({{"grid.dxf", dxfoffbench::MakeDxf(kFaces)}}, "grid.dxf");
  return input;
}

const Input& OffInput()
{
  static const Input input(dxfoffbench::MakeOff(kFaces), "grid.off");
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

void BM_DxfLoad(benchmark::State& state)
{
  Load(state, "dxf", DxfInput());
}
void BM_DxfProbe(benchmark::State& state)
{
  Probe(state, VELURN_ADDON_DIR "/dxf-reader", DxfInput());
}
void BM_OffLoad(benchmark::State& state)
{
  Load(state, "off", OffInput());
}
void BM_OffProbe(benchmark::State& state)
{
  Probe(state, VELURN_ADDON_DIR "/off-reader", OffInput());
}

}  // namespace

BENCHMARK(BM_DxfLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OffLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
