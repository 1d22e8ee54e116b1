// The bridge and the sensitivity on a keystroke-sized model: both are meant to run well under a
// millisecond, so that a window can redraw them after every entry.
#include <benchmark/benchmark.h>

#include "insight/bridge.h"
#include "insight/sensitivity.h"
#include "model/model.h"
#include "support/example_models.h"

namespace {

using namespace keldray;

class SilentHost : public Host {
 public:
  Answer ShowMessage(const Message&) override { return Answer::Ok; }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
};

// Every driver group differs between the two models, so both walks take all nine steps.
void BM_BridgeEveryGroup(benchmark::State& state) {
  SilentHost host;
  Model model(host);
  testing::LoadRealisticModel(model);
  CellTable b = model.cells;
  for (const DriverGroup& group : DriverGroups()) {
    for (int cell : group.cells) {
      if (cell != 0) b[cell].Value *= 1.1;
    }
  }
  Recalculate(b);
  size_t groups = 0;
  for (auto _ : state) {
    const Bridge bridge = BuildBridge(model.cells, b, kReturnOnCapitalEmployedPct);
    groups = bridge.groups.size();
    benchmark::DoNotOptimize(bridge.groups.data());
  }
  state.counters["groups"] = double(groups);
}
BENCHMARK(BM_BridgeEveryGroup)->Unit(benchmark::kMicrosecond);

// Business Value has the most drivers of any result: every one is typed down and up.
void BM_SensitivityBusinessValue(benchmark::State& state) {
  SilentHost host;
  Model model(host);
  testing::LoadRealisticModel(model);
  size_t drivers = 0;
  for (auto _ : state) {
    const Sensitivity s = MeasureSensitivity(model, kBusinessValue);
    drivers = s.drivers.size();
    benchmark::DoNotOptimize(s.drivers.data());
  }
  state.counters["drivers"] = double(drivers);
}
BENCHMARK(BM_SensitivityBusinessValue)->Unit(benchmark::kMicrosecond);

}  // namespace
