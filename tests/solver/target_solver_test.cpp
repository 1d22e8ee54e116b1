#include "solver/target_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"
#include "solver/candidate_list_order.h"
#include "solver/numeric.h"

namespace keldray {
namespace {

// An empty one-year model with the period and share count a new model has.
void MakeBare(Model& m) {
  m.cells[kPeriodsPerYear].Value = 1;
  m.cells[kTimePeriod].Value = 1;
  m.cells[kDays].Value = 365;
  m.cells[kNumberOfShares].Value = 1;
}

class TargetSolverTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::LoadWholeModelExample(model); }
  double V(int cell) const { return model.cells[cell].Value; }
  std::vector<int> ListedCells() const {
    return {model.Target.cells.begin() + 1, model.Target.cells.begin() + 1 + model.Target.count};
  }
  int SlotOf(int cell) const {
    for (int k = 1; k <= model.Target.count; ++k) {
      if (model.Target.cells[k] == cell) return k;
    }
    return 0;
  }
  bool Partial(int cell) const { return (model.cells[cell].Marks & marks::Partial) != 0; }

  testing::RecordingHost host;
  Model model{host};
};

struct Candidate {
  int cell;
  double score;
  double solution;
};

TEST_F(TargetSolverTest, EarningsBeforeInterestAndTaxListsNineCandidates) {
  const CellTable before = model.cells;
  model.EnterValue(kEarningsBeforeInterestTax, 200);
  ASSERT_TRUE(model.TargetMode);
  EXPECT_TRUE(host.messages.empty());
  // A 1 % change of each moves EBIT by 9, 6, 6, 3, 3, 1, 1, 1 and 0.5: scores relative to 9.
  const Candidate expected[] = {
      {kRevenuePriceIncreasePct, 999, 5.5556},
      {kVariableCOGS, 666, 550},
      {kVariableCOGSPct, 666, 55},
      {kRevenue, 333, 1166.6667},
      {kRevenueVolumeIncreasePct, 333, 16.6667},
      {kFixedCOGS, 111, 50},
      {kVariableExpenses, 111, 50},
      {kVariableExpensesPct, 111, 5},
      {kFixedExpenses, 55, 0},
  };
  ASSERT_EQ(model.Target.count, 9);
  for (int k = 1; k <= 9; ++k) {
    const Candidate& c = expected[k - 1];
    SCOPED_TRACE(model.cells[c.cell].TrimmedName());
    EXPECT_EQ(model.Target.cells[k], c.cell);
    EXPECT_EQ(model.Target.scores[k], c.score);
    EXPECT_NEAR(model.cells[c.cell].EntryValue, c.solution, 0.0001);
    EXPECT_FALSE(Partial(c.cell));
  }
  // The search leaves the model as it was before the typing.
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(V(cell), before[cell].Value) << cell;
  EXPECT_EQ(model.Target.value, 200);
  EXPECT_TRUE(model.Target.isNew);
  EXPECT_EQ(host.cellText.at(kEarningsBeforeInterestTax), "150");
}

TEST_F(TargetSolverTest, SumTargetTriesZeroInputs) {
  Model bare(host);
  MakeBare(bare);
  bare.cells[kFixedCOGS].Value = 300;
  Recalculate(bare.cells);
  bare.EnterValue(kCostOfGoodsServices, 500);
  ASSERT_TRUE(bare.TargetMode);
  ASSERT_EQ(bare.Target.count, 1);
  EXPECT_EQ(bare.Target.cells[1], kFixedCOGS);
  EXPECT_EQ(bare.Target.scores[1], 999);
  EXPECT_NEAR(bare.cells[kFixedCOGS].EntryValue, 500, 1e-6);
}

TEST_F(TargetSolverTest, NoCandidateRefusesTheTarget) {
  Model bare(host);
  MakeBare(bare);
  bare.EnterValue(kReturnOnCapitalEmployedPct, 10);
  EXPECT_FALSE(bare.TargetMode);
  EXPECT_EQ(host.LastText(),
            "There is no single variable, that is currently non-zero, which will help achieve your target.");
  EXPECT_EQ(bare.cells[kReturnOnCapitalEmployedPct].Value, 0);
  EXPECT_EQ(host.cellText.at(kReturnOnCapitalEmployedPct), ". . . . . .");
}

TEST_F(TargetSolverTest, BoundLimitedCandidatesArePartialOrDropped) {
  // Gross Profit % of 99: no input gets there within its bounds; each gets closer.
  model.EnterValue(kGrossProfitPct, 99);
  ASSERT_TRUE(model.TargetMode);
  ASSERT_NE(SlotOf(kFixedCOGS), 0);
  EXPECT_TRUE(Partial(kFixedCOGS));
  EXPECT_EQ(model.cells[kFixedCOGS].EntryValue, 0);  // its solve minimum
  EndTargetMode(model, true);

  // With Fixed COGS at -50, Gross Profit % is 45; 50 would need -100, and the bound 0 moves away.
  model.cells[kFixedCOGS].Value = -50;
  Recalculate(model.cells);
  model.EnterValue(kGrossProfitPct, 50);
  ASSERT_TRUE(model.TargetMode);
  EXPECT_EQ(SlotOf(kFixedCOGS), 0);
  EXPECT_NE(SlotOf(kVariableCOGSPct), 0);
}

TEST_F(TargetSolverTest, SolutionThatBreaksALimitIsPulledBack) {
  // Current Assets of 2,000 through Debtors would need Debtors days of 704: the last acceptable
  // Debtors is 1,000 (365 days), then 0.49 back towards the baseline.
  model.EnterValue(kCurrentAssets, 2000);
  ASSERT_NE(SlotOf(kDebtors), 0);
  EXPECT_NEAR(model.cells[kDebtors].EntryValue, 1000 - 0.49, 0.0006);
  EXPECT_TRUE(Partial(kDebtors));
  EndTargetMode(model, true);

  // A two-decimal variable steps back 0.0049: Asset Turnover of 1,000 through Debtors days would
  // take Net Assets to 1 and Return on Capital Employed % past its 9,999.
  Model small(host);
  MakeBare(small);
  small.cells[kBaseRevenue].Value = 1000;
  small.cells[kDebtorsDays].Value = 73;
  small.cells[kFixedExpenses].Value = 850;
  small.cells[kEquityOpening].Value = 200;
  ASSERT_EQ(Recalculate(small.cells), 0);
  small.EnterValue(kAssetTurnover, 1000);
  ASSERT_TRUE(small.TargetMode);
  const double limit = 150 * 36500.0 / 9999 / 1000;  // Debtors days that give ROCE 9,999
  EXPECT_NEAR(small.cells[kDebtorsDays].EntryValue, limit + 0.0049, 0.0006);
  EXPECT_TRUE((small.cells[kDebtorsDays].Marks & marks::Partial) != 0);
}

TEST_F(TargetSolverTest, RefreshKeepsTheSlotsAndScoresRejectedCandidatesZero) {
  model.EnterValue(kEarningsBeforeInterestTax, 200);
  const std::vector<int> slots = ListedCells();
  // The Target window's new baseline: no revenue at all.
  model.cells[kBaseRevenue].Value = 0;
  ASSERT_EQ(Recalculate(model.cells), 0);
  for (int i = 1; i <= kCellCount; ++i) model.cells[i].BaseValue = model.cells[i].EntryValue = V(i);
  SolveTarget(model, false);
  EXPECT_EQ(ListedCells(), slots);
  for (int cell : {kRevenuePriceIncreasePct, kRevenueVolumeIncreasePct, kVariableCOGSPct, kVariableCOGS,
                   kVariableExpensesPct, kVariableExpenses}) {
    EXPECT_EQ(model.Target.scores[SlotOf(cell)], 0) << model.cells[cell].TrimmedName();
  }
  EXPECT_GT(model.Target.scores[SlotOf(kRevenue)], 0);
  EXPECT_NEAR(model.cells[kRevenue].EntryValue, 350.0 / 0.3, 0.001);  // EBIT = 0.3 x Revenue - 150
  EXPECT_EQ(V(kRevenue), 0);                                          // baseline left in place
}

TEST_F(TargetSolverTest, TakingAWholeSolutionReachesTheTarget) {
  model.EnterValue(kEarningsBeforeInterestTax, 200);
  EXPECT_EQ(ApplyTargetChange(model, kFixedCOGS, std::nullopt), TargetChange::Applied);
  EXPECT_NEAR(V(kEarningsBeforeInterestTax), 200, 1e-9);
  // Every candidate now needs no further change.
  for (int k = 1; k <= model.Target.count; ++k) {
    const CellDef& c = model.cells[model.Target.cells[k]];
    EXPECT_NEAR(c.EntryValue, c.Value, 0.001) << c.TrimmedName();
  }
  EndTargetMode(model, false);
  EXPECT_FALSE(model.TargetMode);
  EXPECT_NEAR(V(kFixedCOGS), 50, 1e-9);
}

TEST_F(TargetSolverTest, TypedChangeIsRescaledAndCancelRestores) {
  const CellTable before = model.cells;
  model.EnterValue(kEarningsBeforeInterestTax, 200);
  // Revenue's whole change is 166.67, shown as 167; typing 167 reaches the target exactly.
  EXPECT_EQ(ApplyTargetChange(model, kRevenue, 167), TargetChange::Applied);
  EXPECT_NEAR(V(kEarningsBeforeInterestTax), 200, 1e-9);
  // Out of range: Revenue below 0.
  EXPECT_EQ(ApplyTargetChange(model, kRevenue, -5000), TargetChange::OutOfRange);
  EXPECT_EQ(host.LastText().rfind("-3,990 is less than the minimum value of Revenue which is 0", 0), 0u);
  EndTargetMode(model, true);
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(V(cell), before[cell].Value) << cell;
  EXPECT_FALSE(model.UndoEnabled);
}

// Accounts typed in Data Entry Mode with EBIT 290,000, then a target of 350,000. A 1 % change of
// the strongest candidate moves EBIT by 9,900.0000000001164, and that times 999 divided by itself
// falls just short of 999.
TEST(TargetScoreTest, TheStrongestCandidateScores999) {
  testing::RecordingHost host;
  Model model(host);
  MakeBare(model);
  model.EnterDataEntryMode();
  const std::pair<int, double> accounts[] = {{kRevenue, 1050000},
                                             {kVariableCOGS, 550000},
                                             {kFixedCOGS, 100000},
                                             {kVariableExpenses, 60000},
                                             {kFixedExpenses, 50000}};
  for (const auto& [cell, value] : accounts) ASSERT_TRUE(model.EnterValue(cell, value));
  ASSERT_TRUE(model.LeaveDataEntryMode(false));
  ASSERT_EQ(model.cells[kEarningsBeforeInterestTax].Value, 290000);

  model.EnterValue(kEarningsBeforeInterestTax, 350000);
  ASSERT_TRUE(model.TargetMode);
  ASSERT_GE(model.Target.count, 2);
  EXPECT_EQ(model.Target.scores[1], 999);
  // The others keep their share of 999, rounded down, in order.
  for (int k = 2; k <= model.Target.count; ++k) {
    EXPECT_LE(model.Target.scores[k], model.Target.scores[k - 1]);
    EXPECT_EQ(model.Target.scores[k], std::floor(model.Target.scores[k]));
  }
  EXPECT_LT(model.Target.scores[model.Target.count], 999);
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

// Sensitivities that are equal in exact arithmetic come out of the passes a few bits apart; the
// list must show them as equals and order them by name, not by the bits.
TEST(TargetScoreTest, ScoresEqualWithinRoundingShowTheSameFigureInNameOrder) {
  const CellTable table = [] {
    testing::RecordingHost host;
    Model model(host);
    return model.cells;
  }();
  const double oneBitBelow = std::nextafter(6.0, 0.0);
  const struct {
    const char* name;
    std::vector<std::pair<int, double>> raw;  // cell, raw sensitivity, in search order
    std::vector<std::pair<int, double>> shown;  // cell, score, in list order
  } cases[] = {
      {"the top and its equal one bit below",
       {{kRevenuePriceIncreasePct, 6.0}, {kRevenue, oneBitBelow}},
       {{kRevenue, 999}, {kRevenuePriceIncreasePct, 999}}},
      {"the equal one bit below found first",
       {{kTradeCreditorsDays, oneBitBelow}, {kTradeCreditors, 6.0}},
       {{kTradeCreditors, 999}, {kTradeCreditorsDays, 999}}},
      {"equals below the top",
       {{kFixedCOGS, 9.0}, {kVariableCOGSPct, 3.0}, {kVariableCOGS, std::nextafter(3.0, 0.0)}},
       {{kFixedCOGS, 999}, {kVariableCOGS, 333}, {kVariableCOGSPct, 333}}},
      {"a true difference still shows",
       {{kFixedCOGS, 1000.0}, {kVariableCOGS, 999.0}},
       {{kFixedCOGS, 999}, {kVariableCOGS, 998}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TargetList list;
    for (const auto& [cell, raw] : c.raw) {
      list.cells[++list.count] = cell;
      list.scores[list.count] = raw;
      list.topScore = std::max(list.topScore, raw);
    }
    ScaleScores(list);
    SortCandidates(list, table);
    ASSERT_EQ(list.count, static_cast<int>(c.shown.size()));
    for (int k = 1; k <= list.count; ++k) {
      EXPECT_EQ(list.cells[k], c.shown[k - 1].first) << "row " << k;
      EXPECT_EQ(list.scores[k], c.shown[k - 1].second) << "row " << k;
    }
  }
}

TEST(NumericTest, SmallHelpers) {
  EXPECT_EQ(NonZero(0), 0.001);
  EXPECT_EQ(NonZero(-3), -3);
  EXPECT_TRUE(NearlyEqual(1, 1.000005));
  EXPECT_FALSE(NearlyEqual(1, 1.00002));
  EXPECT_EQ(Larger(2, 3), 3);
  EXPECT_EQ(Smaller(2, 3), 2);
}

}  // namespace
}  // namespace keldray
