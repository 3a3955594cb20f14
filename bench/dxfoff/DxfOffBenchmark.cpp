// Loads a generated DXF of 200,000 3DFACEs and an OFF object of 200,000
// quadrilaterals: in process through the reader add-ons, and end to end
// through addon-probe.

#include "bench/common/ReaderBench.h"
#include "bench/dxfoff/DxfOffFiles.h"

namespace {

using readerbench::Input;
using readerbench::Load;
using readerbench::Probe;

const size_t kFaces = 200000;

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

void BM_DxfLoad(benchmark::State& state)
{
  Load(state, "dxf", DxfInput());
}
void BM_DxfProbe(benchmark::State& state)
{
  Probe(state, "dxf", DxfInput());
}
void BM_OffLoad(benchmark::State& state)
{
  Load(state, "off", OffInput());
}
void BM_OffProbe(benchmark::State& state)
{
  Probe(state, "off", OffInput());
}

}  // namespace

BENCHMARK(BM_DxfLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OffLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
