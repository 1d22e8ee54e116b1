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

#include "model/model.h"
#include "support/example_models.h"
#include "support/seeded_random.h"
#include "support/silent_host.h"
#include "target/target_solver.h"

namespace keldray {
namespace {

constexpr int kCases = 600;

using testing::SilentHost;
using Random = testing::SeededRandom;

std::string Hex(double value) { return testing::BitsHex(value); }

std::string ListText(const Model& model) {
  if (!model.TargetMode) return " none";
  std::string line;
  const TargetList& list = model.Target;
  for (int k = 1; k <= list.count; ++k) {
    const CellDef& c = model.cells[list.cells[k]];
    line += " " + std::to_string(list.cells[k]) + "/" + std::to_string(static_cast<int>(list.scores[k])) + "/" +
            Hex(c.EntryValue) + ((c.Marks & marks::Partial) != 0 ? "p" : "");
  }
  return line + " = " + Hex(model.cells[list.cell].Value);
}

// Even cases: a target typed in Data Entry Mode. Odd cases: a target, then one listed candidate's
// whole solution or a typed part of it taken, and the list as the refresh leaves it.
std::vector<std::string> RunCases() {
  SilentHost host;
  Random random(20261217);
  std::vector<int> inputs, results;
  {
    Model probe(host);
    for (int i = 1; i <= probe.cells.CellCount(); ++i) {
      if (probe.cells[i].Has(flags::Variable)) inputs.push_back(i);
      if (probe.cells[i].Has(flags::Derived)) results.push_back(i);
    }
  }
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
  std::ifstream file(KELDRAY_FROZEN_REFRESHES);
  ASSERT_TRUE(file) << "missing " << KELDRAY_FROZEN_REFRESHES;
  std::vector<std::string> frozen;
  for (std::string line; std::getline(file, line);) frozen.push_back(line);
  ASSERT_EQ(frozen.size(), now.size());
  int differing = 0;
  for (size_t n = 0; n < frozen.size(); ++n) {
    if (now[n] == frozen[n]) continue;
    if (++differing <= 5) ADD_FAILURE() << "case " << n << "\n frozen: " << frozen[n] << "\n    now: " << now[n];
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace keldray
