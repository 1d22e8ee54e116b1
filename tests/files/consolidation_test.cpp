/*
 * Checks Consolidate, which reads several saved model files into one model either as units or as
 * periods. The fixture's Unit turns the whole-model example into a file with some inputs changed,
 * recalculates it, saves it and keeps its cells by name, so that tests can compare the result with
 * what each file held. Each test then consolidates into a fixture model and checks the values, the
 * messages sent to the host, and the model's title, path and flags.
 */
#include "files/consolidation.h"

#include <gtest/gtest.h>

#include <map>

#include "files/model_document.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

class ConsolidationTest : public ::testing::Test {
 protected:
  // The whole-model example with some inputs changed, saved with Data Entry Mode off.
  std::string Unit(const std::string& name, const std::map<int, double>& changes) {
    // A separate host keeps messages raised while the files are built away from the host whose
    // messages the tests check.
    testing::RecordingHost quiet;
    Model m(quiet);
    testing::LoadWholeModelExample(m);
    for (const auto& [cell, value] : changes) m.cells[cell].Value = value;
    EXPECT_EQ(Recalculate(m.cells), 0);
    m.ModelTitle = name;
    m.ModelPath = dir.File(name);
    EXPECT_TRUE(SaveModel(m, false));
    // In reads these copies; at throws for a name that was never made.
    files[name] = m.cells;
    return m.ModelPath;
  }
  double V(int cell) const { return model.cells[cell].Value; }
  double In(const std::string& name, int cell) { return files.at(name)[cell].Value; }

  testing::TempDir dir;
  testing::RecordingHost host;
  Model model{host};
  std::map<std::string, CellTable> files;
};

TEST_F(ConsolidationTest, UnitsAddUpEveryClassButDays) {
  const std::string a = Unit("A.FIN", {});
  const std::string b = Unit("B.FIN", {{kBaseRevenue, 500}, {kFixedAssets, 300}, {kNetDebtOpening, 50}});
  // Set before consolidating, this value later shows up as SavedValue, so the comparison base is
  // the model as it was.
  model.cells[kFixedCOGS].Value = 1;
  ASSERT_TRUE(Consolidate(model, ConsolidateBy::Units, {a, b}));
  EXPECT_TRUE(host.messages.empty()) << host.LastText();

  struct Row {
    int cell;
    double value;
  };
  // File B has a base revenue of 500 against A's 1,000, so revenue is 1,500. Debtors days of 73 is
  // 300 / 1,500 × 365, taken from the sums rather than added up.
  const Row rows[] = {
      {kRevenue, 1500},                   // Flow
      {kVariableCOGS, 900},               // Flow
      {kDebtors, 300},                    // Balance
      {kFixedAssets, 800},                // Balance
      {kNetDebtOpening, 250},             // Opening
      {kEquityOpening, 1200},             // Opening
      {kDays, 365},                       // the first file's
      {kDebtorsDays, 73},                 // recalculated from the sums
      {kCostOfGoodsServices, 900 + 200},  // recalculated
      {kNumberOfShares, 1},               // the first file's
  };
  for (const Row& r : rows) EXPECT_NEAR(V(r.cell), r.value, 1e-9) << model.cells[r.cell].TrimmedName();
  // The result is in Data Entry Mode, changed, untitled and without a path, and Undo is off.
  EXPECT_TRUE(model.DataEntryMode);
  EXPECT_EQ(model.ModelTitle, "Consolidated Model");
  EXPECT_EQ(model.ModelPath, "");
  EXPECT_EQ(host.caption, "Consolidated Model");
  EXPECT_TRUE(model.ModelChanged);
  EXPECT_FALSE(model.UndoEnabled);
  EXPECT_EQ(model.cells[kFixedCOGS].SavedValue, 1);  // Delta compares with the model before
}

TEST_F(ConsolidationTest, PeriodsTakeOpeningsFromTheFirstAndBalancesFromTheLast) {
  // Three quarters: three months each.
  const std::map<int, double> quarter = {{kPeriodsPerYear, 12}, {kTimePeriod, 3}, {kDays, 91.25}};
  auto with = [&quarter](std::map<int, double> changes) {
    // insert keeps keys that are already present, so a file's own value for a quarter key would
    // win; none of these calls sets one.
    changes.insert(quarter.begin(), quarter.end());
    return changes;
  };
  const std::string q1 = Unit("Q1.FIN", with({}));
  const std::string q2 = Unit("Q2.FIN", with({{kBaseRevenue, 1200}, {kNetDebtOpening, 120}}));
  const std::string q3 = Unit("Q3.FIN", with({{kBaseRevenue, 900}, {kDebtorsDays, 30}, {kEquityOpening, 650}}));
  ASSERT_TRUE(Consolidate(model, ConsolidateBy::Periods, {q1, q2, q3}));
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  EXPECT_NEAR(V(kRevenue), 1000 + 1200 + 900, 1e-9);
  EXPECT_NEAR(V(kDays), 273.75, 1e-9);
  EXPECT_NEAR(V(kTimePeriod), 9, 1e-9);
  EXPECT_EQ(host.periods.back().caption, "Time Period 9 Months");
  EXPECT_NEAR(V(kFixedExpenses), 150, 1e-9);
  // Balance items come from the last file, and opening items come exactly from the first.
  for (int cell : {kDebtors, kFinishedGoods, kTradeCreditors, kFixedAssets, kOtherCreditors}) {
    EXPECT_NEAR(V(cell), In("Q3.FIN", cell), 1e-9) << model.cells[cell].TrimmedName();
  }
  for (int cell : {kNetDebtOpening, kEquityOpening, kOtherFundingOpening}) {
    EXPECT_EQ(V(cell), In("Q1.FIN", cell)) << model.cells[cell].TrimmedName();
  }
}

TEST_F(ConsolidationTest, OneFileTwiceAndOneFileAlone) {
  const std::string a = Unit("A.FIN", {});
  // The same path given twice is added twice.
  ASSERT_TRUE(Consolidate(model, ConsolidateBy::Units, {a, a}));
  EXPECT_NEAR(V(kRevenue), 2000, 1e-9);

  Model single(host);
  // A single file consolidated by periods still gives a consolidated, untitled model.
  ASSERT_TRUE(Consolidate(single, ConsolidateBy::Periods, {a}));
  EXPECT_NEAR(single.cells[kRevenue].Value, 1000, 1e-9);
  EXPECT_TRUE(single.DataEntryMode);
  EXPECT_EQ(single.ModelTitle, "Consolidated Model");
  EXPECT_EQ(single.ModelPath, "");
}

TEST_F(ConsolidationTest, UnreadableFiles) {
  const std::string a = Unit("A.FIN", {});
  const std::string b = Unit("B.FIN", {{kBaseRevenue, 500}});
  const std::string bad = dir.File("BAD.FIN");
  testing::WriteFileBytes(bad, "not a model at all");

  // A later file that fails is reported and left out.
  ASSERT_TRUE(Consolidate(model, ConsolidateBy::Units, {a, bad, b}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray Error");
  EXPECT_EQ(host.LastText(), bad + " is not recognisable as an Keldray File");
  EXPECT_NEAR(V(kRevenue), 1500, 1e-9);

  Model other(host);
  // A missing later file is also only reported, and the call still returns true.
  EXPECT_TRUE(Consolidate(other, ConsolidateBy::Units, {a, dir.File("MISSING.FIN")}));
  EXPECT_EQ(host.LastText(), "No such file or directory (" + dir.File("MISSING.FIN") + ")");

  // A first file that cannot be opened ends it with the model as it was.
  Model kept(host);
  kept.cells[kFixedCOGS].Value = 7;
  // When the first file cannot be read, the call returns false and the target keeps its value and
  // its title.
  EXPECT_FALSE(Consolidate(kept, ConsolidateBy::Units, {bad, a}));
  EXPECT_EQ(kept.cells[kFixedCOGS].Value, 7);
  EXPECT_NE(kept.ModelTitle, "Consolidated Model");
}

}  // namespace
}  // namespace keldray
