// Whole target searches, as a person triggers them by typing into a calculated cell.
#include <benchmark/benchmark.h>
#include <time.h>

#include "model/calculation.h"
#include "model/lanes.h"
#include "model/model.h"
#include "support/example_models.h"

namespace {

using namespace keldray;

class SilentHost : public Host {
 public:
  Answer ShowMessage(const Message&) override { return Answer::Ok; }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
};

// CPU time of this thread: on a shared machine, wall time also counts other programs' turns.
double ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// One normal pass on the model alone, as the search's yardstick.
double BarePassNanoseconds(const CellTable& model) {
  CellTable cells = model;
  constexpr int kPasses = 200000;
  const double started = ThreadNanoseconds();
  for (int n = 0; n < kPasses; ++n) {
    benchmark::DoNotOptimize(Recalculate(cells));
    benchmark::ClobberMemory();
  }
  return (ThreadNanoseconds() - started) / kPasses;
}

void Search(benchmark::State& state, void (*load)(Model&), int cell, double factor) {
  SilentHost host;
  Model model(host);
  load(model);
  const CellTable start = model.cells;
  const double wanted = model.cells[cell].Value * factor;
  std::uint64_t passes = 0;
  int candidates = 0;
  const double passNs = BarePassNanoseconds(model.cells);
  const double started = ThreadNanoseconds();
  for (auto _ : state) {
    model.cells = start;
    model.TargetMode = false;
    model.CalculationPasses = 0;
    model.EnterValue(cell, wanted);
    passes += model.CalculationPasses;
    candidates = model.Target.count;
  }
  const double searchNs = (ThreadNanoseconds() - started) / static_cast<double>(state.iterations());
  // The goal: a whole search in at most 100 bare passes' worth of time, measured in this run.
  state.counters["passes' worth"] = searchNs / passNs;
  state.counters["candidates"] = candidates;
  state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["ns/pass"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One normal pass on every lane at once, each lane holding the whole-model example: the search's
// batched trials. Compare with BM_Recalculate (one lane's worth).
void BM_RecalculateLanes(benchmark::State& state) {
  CellTable cells;
  BuildCellTable(cells);
  testing::LoadWholeModelExample(cells);
  LaneValues lanes{};
  for (int cell = 0; cell < kTableSize; ++cell)
    lanes[static_cast<unsigned>(cell)] = Broadcast<Lanes>(cells[cell].Value);
  const LaneMask all = Broadcast<LaneMask>(-1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Recalculate(lanes, false, all));
    benchmark::ClobberMemory();
  }
  state.counters["lanes"] = kLanes;
}
BENCHMARK(BM_RecalculateLanes);

void BM_TargetEarningsBeforeInterestTax(benchmark::State& state) {
  Search(state, testing::LoadWholeModelExample, kEarningsBeforeInterestTax, 200.0 / 150);
}
BENCHMARK(BM_TargetEarningsBeforeInterestTax)->Unit(benchmark::kMicrosecond);

void BM_TargetBusinessValue(benchmark::State& state) {
  Search(state, testing::LoadRealisticModel, kBusinessValue, 1.2);
}
BENCHMARK(BM_TargetBusinessValue)->Unit(benchmark::kMicrosecond);

}  // namespace
