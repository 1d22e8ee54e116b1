// The two paths the frozen searches do not take, frozen the same way: searches typed in Data Entry
// Mode (the entry pass) and the recomputed lists after a candidate's change is taken (the refresh,
// where rejected candidates keep their slot with score 0). Each line holds the candidates in order,
// their scores, their solutions to the bit, their partial marks and the model's target value.
//
// KELDRAY_WRITE_FROZEN=<file> writes today's lines to that file instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frozen_lines.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/search_cases.h"
#include "support/seeded_random.h"
#include "support/silent_host.h"
#include "solver/target_solver.h"

namespace keldray {
namespace {

constexpr int kCases = 600;

using testing::SilentHost;
using Random = testing::SeededRandom;

std::string Hex(double value) { return testing::BitsHex(value); }

// The list and, in target mode, the target's value.
std::string ListText(const Model& model) {
  const std::string candidates = testing::CandidatesText(model);
  return model.TargetMode ? candidates + " = " + Hex(model.cells[model.Target.cell].Value) : candidates;
}

// Even cases: a target typed in Data Entry Mode. Odd cases: a target, then one listed candidate's
// whole solution or a typed part of it taken, and the list as the refresh leaves it.
std::vector<std::string> RunCases() {
  SilentHost host;
  Random random(20261217);
  const auto [inputs, results] = testing::CellsToSearch();
  auto pick = [&random](const std::vector<int>& cells) {
    return cells[static_cast<size_t>(random.Below(static_cast<int>(cells.size())))];
  };

  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < kCases) {
    const bool entryMode = lines.size() % 2 == 0;
    Model model(host);
    testing::LoadRealisticModel(model);
    for (int moves = 1 + random.Below(4); moves > 0; --moves) {
      const int cell = pick(inputs);
      model.EnterValue(cell, model.cells[cell].Value * random.Factor(0.67, 1.33));
    }
    if (entryMode) model.EnterDataEntryMode();
    const int target = pick(results);
    const double wanted = model.cells[target].Value * random.Factor(0.5, 1.5);
    if (wanted == 0) continue;
    model.EnterValue(target, wanted);
    std::string line = std::to_string(target) + " " + Hex(wanted) + " :" + ListText(model);

    if (!entryMode) {
      if (!model.TargetMode) continue;
      const int cell = model.Target.cells[1 + random.Below(model.Target.count)];
      std::optional<double> typed;
      if (random.Below(2) == 1) {
        const CellDef& c = model.cells[cell];
        typed = (c.EntryValue - c.SavedValue) * random.Factor(0.2, 0.9);
      }
      const TargetChange change = ApplyTargetChange(model, cell, typed);
      line += " | " + std::to_string(cell) + (typed ? " " + Hex(*typed) : std::string(" whole")) + " " +
              std::to_string(static_cast<int>(change)) + " :" + ListText(model);
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(FrozenRefreshTest, EntryModeSearchesAndRefreshesDecideAsFrozen) {
  const std::vector<std::string> now = RunCases();
  if (const char* out = std::getenv("KELDRAY_WRITE_FROZEN")) {
    std::ofstream file(out);
    for (const std::string& line : now) file << line << '\n';
    GTEST_SKIP() << "wrote " << out;
  }
  testing::ExpectSameLines(testing::ReadLines(KELDRAY_FROZEN_REFRESHES), now, "frozen");
}

}  // namespace
}  // namespace keldray
