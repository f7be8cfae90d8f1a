/*
 * Registers the component types, then runs the selected benchmarks; an unrecognised argument ends
 * it with 1.
 */
#include <benchmark/benchmark.h>

#include "behaviour/behaviour_types.h"

int main(int argc, char** argv) {
  exhibit::registerAllTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
