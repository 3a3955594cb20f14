// The main of the benchmarks that open windows: they run on the headless
// display, so they need no screen and time no presenting.
#include "platform/display/Display.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
  platform::select_display("headless");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
