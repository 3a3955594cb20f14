// Loads generated NFF and WorldToolKit NFF files of 200,000 polygons: in
// process through the reader add-on, and end to end through addon-probe.

#include "bench/common/ReaderBench.h"
#include "bench/nff/NffFiles.h"

namespace {

using readerbench::Input;
using readerbench::Load;
using readerbench::Probe;

const size_t kPolygons = 200000;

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

void BM_NffLoad(benchmark::State& state)
{
  Load(state, "nff", NffInput());
}
void BM_NffWtkLoad(benchmark::State& state)
{
  Load(state, "nffwtk", WtkInput());
}
void BM_NffProbe(benchmark::State& state)
{
  Probe(state, "nff", NffInput());
}
void BM_NffWtkProbe(benchmark::State& state)
{
  Probe(state, "nffwtk", WtkInput());
}

}  // namespace

BENCHMARK(BM_NffLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NffProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NffWtkLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NffWtkProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
