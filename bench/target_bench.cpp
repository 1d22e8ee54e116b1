// Whole target searches, as a person triggers them by typing into a calculated cell.
#include <benchmark/benchmark.h>

#include "model/model.h"
#include "support/example_models.h"

namespace {

using namespace keldray;

class SilentHost : public Host {
 public:
  Answer ShowMessage(const Message&) override { return Answer::Ok; }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
};

void Search(benchmark::State& state, void (*load)(Model&), int cell, double factor) {
  SilentHost host;
  Model model(host);
  load(model);
  const CellTable start = model.cells;
  const double wanted = model.cells[cell].Value * factor;
  std::uint64_t passes = 0;
  int candidates = 0;
  for (auto _ : state) {
    model.cells = start;
    model.TargetMode = false;
    model.CalculationPasses = 0;
    model.EnterValue(cell, wanted);
    passes += model.CalculationPasses;
    candidates = model.Target.count;
  }
  state.counters["candidates"] = candidates;
  state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["ns/pass"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TargetEarningsBeforeInterestTax(benchmark::State& state) {
  Search(state, testing::LoadWholeModelExample, kEarningsBeforeInterestTax, 200.0 / 150);
}
BENCHMARK(BM_TargetEarningsBeforeInterestTax)->Unit(benchmark::kMicrosecond);

void BM_TargetBusinessValue(benchmark::State& state) {
  Search(state, testing::LoadRealisticModel, kBusinessValue, 1.2);
}
BENCHMARK(BM_TargetBusinessValue)->Unit(benchmark::kMicrosecond);

}  // namespace
