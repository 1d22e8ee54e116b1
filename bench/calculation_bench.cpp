// One calculation pass on the whole-model example. The target solver runs thousands per search.
#include <benchmark/benchmark.h>

#include "model/calculation.h"
#include "support/example_models.h"

namespace {

using namespace keldray;

void BM_Recalculate(benchmark::State& state) {
  CellTable cells;
  BuildCellTable(cells);
  testing::LoadWholeModelExample(cells);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Recalculate(cells));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Recalculate);

void BM_RecalculateEntryMode(benchmark::State& state) {
  CellTable cells;
  BuildCellTable(cells);
  testing::LoadWholeModelExample(cells);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecalculateEntryMode(cells));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RecalculateEntryMode);

}  // namespace
