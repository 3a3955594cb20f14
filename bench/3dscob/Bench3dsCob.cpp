// Loads generated 3D Studio and trueSpace files of 1,000,000 triangles in 16
// meshes: in process through the reader add-on, and end to end through
// addon-probe.

#include "bench/3dscob/LargeFiles.h"
#include "bench/common/ReaderBench.h"

namespace {

using readerbench::Input;
using readerbench::Load;
using readerbench::Probe;

const size_t kTriangles = 1000000;
const size_t kMeshes = 16;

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

void BM_3dsLoad(benchmark::State& state)
{
  Load(state, "3ds", Input3ds());
}
void BM_CobLoad(benchmark::State& state)
{
  Load(state, "cob", InputCob());
}
void BM_3dsProbe(benchmark::State& state)
{
  Probe(state, "3ds", Input3ds());
}
void BM_CobProbe(benchmark::State& state)
{
  Probe(state, "cob", InputCob());
}

}  // namespace

BENCHMARK(BM_3dsLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3dsProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CobLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CobProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
