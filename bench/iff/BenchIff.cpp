// Loads generated large files of the LightWave (LWOB and LWO2), Imagine and
// CAD-3D readers: in process through each reader add-on, and the LightWave
// file end to end through addon-probe.

#include "bench/common/ReaderBench.h"
#include "bench/iff/IffLargeFiles.h"

namespace {

using readerbench::Input;
using readerbench::Load;
using readerbench::Probe;

const Input& InputLwob()
{
  static const Input input("grid.lwo", benchiff::MakeLwob(1000000));
  return input;
}

const Input& InputLwo2()
{
  static const Input input("grid2.lwo", benchiff::MakeLwo2(500));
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

void BM_LwobLoad(benchmark::State& state)
{
  Load(state, "lwob", InputLwob());
}
void BM_Lwo2Load(benchmark::State& state)
{
  Load(state, "lwo2", InputLwo2());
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
  Probe(state, "lwob", InputLwob());
}

BENCHMARK(BM_LwobLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lwo2Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IobLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_3d2Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LwobProbe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
