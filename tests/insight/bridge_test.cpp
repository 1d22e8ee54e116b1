/*
 * Tests BuildBridge, which splits the change in one result cell between two recalculated cell
 * tables into contributions from driver groups. The fixture loads a realistic model. Its With
 * helper copies the model's cells, sets some inputs and recalculates them, so each test compares
 * the model against a changed copy. The checks are: contributions add up to the change on random
 * pairs, a single changed group takes the whole change, each group gets the average of the two
 * orders, unbridgeable requests are refused, every driver sits in exactly one group, and delta
 * mode yields the same two tables.
 */
#include "insight/bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

class BridgeTest : public ::testing::Test {
 protected:
  // Every fixture test starts from the same realistic model.
  void SetUp() override { testing::LoadRealisticModel(model); }

  // The model with its inputs changed and recalculated as a person's entries would leave it.
  CellTable With(std::initializer_list<std::pair<int, double>> inputs) const {
    // Works on a copy, so model.cells stays the "from" side of the bridge.
    CellTable t = model.cells;
    for (const auto& [cell, value] : inputs) t[cell].Value = value;
    // The tests treat 0 from Recalculate as a clean recalculation.
    EXPECT_EQ(Recalculate(t), 0);
    return t;
  }

  double Sum(const Bridge& b) const {
    double sum = 0;
    for (const BridgeGroup& g : b.groups) sum += g.contribution;
    return sum;
  }

  testing::RecordingHost host;
  // Members are built in declaration order, so host exists before model is given it.
  Model model{host};
};

TEST_F(BridgeTest, ContributionsAddUpToTheChangeOnRandomPairs) {
  // A fixed seed makes the 300 pairs the same on every run.
  std::mt19937 random(20);
  std::uniform_real_distribution<double> factor(0.7, 1.3);
  std::bernoulli_distribution touched(0.5);
  const int results[] = {kReturnOnCapitalEmployedPct,
                         kBusinessValue,
                         kEarningsBeforeInterestTax,
                         kNetDebtClosing,
                         kCashFlow,
                         kNetProfitAfterTax,
                         kSustainableGrowthPct,
                         kDebtToEquity};
  // Each side of a pair has about half its groups scaled independently by 0.7 to 1.3, so a pair
  // usually differs in several groups at once.
  for (int pair = 0; pair < 300; ++pair) {
    CellTable a = model.cells, b = model.cells;
    for (CellTable* t : {&a, &b}) {
      for (const DriverGroup& group : DriverGroups()) {
        if (!touched(random)) continue;
        for (int cell : group.cells) {
          // A zero cell ends a group's list of cells.
          if (cell == 0) break;
          // The time period is not scaled with its group; it is set from the days below, so that
          // Period Length moves as one driver.
          if (cell == kTimePeriod) continue;
          (*t)[cell].Value *= factor(random);
        }
      }
      (*t)[kTimePeriod].Value = (*t)[kDays].Value / 365;
      ASSERT_EQ(Recalculate(*t), 0);
    }
    // The pairs cycle through the eight results, so each result gets 37 or 38 pairs.
    const int cell = results[pair % std::size(results)];
    const Bridge bridge = BuildBridge(a, b, cell);
    ASSERT_EQ(bridge.status, BridgeStatus::Done);
    EXPECT_EQ(bridge.from, a[cell].Value);
    EXPECT_EQ(bridge.to, b[cell].Value);
    // The tolerance is relative to the larger magnitude, with a floor of 1, so small results are
    // checked to 1e-9 absolute.
    const double scale = std::max({1.0, std::fabs(bridge.from), std::fabs(bridge.to)});
    EXPECT_NEAR(Sum(bridge), bridge.to - bridge.from, 1e-9 * scale) << "pair " << pair << " cell " << cell;
  }
}

TEST_F(BridgeTest, IdenticalModelsGiveAnEmptyBridge) {
  const Bridge bridge = BuildBridge(model.cells, model.cells, kReturnOnCapitalEmployedPct);
  ASSERT_EQ(bridge.status, BridgeStatus::Done);
  EXPECT_TRUE(bridge.groups.empty());
  EXPECT_EQ(bridge.from, bridge.to);
  EXPECT_EQ(bridge.from, model.cells[kReturnOnCapitalEmployedPct].Value);
}

// shownCell is the cell the group reports for the change, which need not be the driver: base
// revenue shows as kRevenue, and days as kTimePeriod.
struct OneDriverCase {
  int driver;
  double value;
  const char* group;
  int shownCell;
};

TEST_F(BridgeTest, OneChangedDriverTakesTheWholeChange) {
  const OneDriverCase cases[] = {
      {kBaseRevenue, 1200, "Revenue", kRevenue},
      {kRevenuePriceIncreasePct, 5, "Revenue", kRevenuePriceIncreasePct},
      {kFixedCOGS, 130, "Cost of Goods & Services", kFixedCOGS},
      {kSundryIncome, 40, "Expenses", kSundryIncome},
      {kDebtorsDays, 50, "Working Capital", kDebtorsDays},
      {kFixedAssets, 650, "Fixed Assets", kFixedAssets},
      {kNetDebtOpening, 260, "Funding", kNetDebtOpening},
      {kTaxPct, 25, "Interest & Tax", kTaxPct},
      {kPriceEarningsRatio, 10, "Dividends & Others", kPriceEarningsRatio},
      {kDays, 182.5, "Period Length", kTimePeriod},
  };
  // When only one group differs, both orders give the same single step, so forward, reverse and
  // contribution must all equal the exact change, compared without tolerance.
  for (const OneDriverCase& c : cases) {
    SCOPED_TRACE(c.group);
    const CellTable b = With({{c.driver, c.value}});
    const Bridge bridge = BuildBridge(model.cells, b, kBusinessValue);
    ASSERT_EQ(bridge.status, BridgeStatus::Done);
    ASSERT_EQ(bridge.groups.size(), 1u);
    const BridgeGroup& g = bridge.groups[0];
    EXPECT_EQ(g.name, c.group);
    EXPECT_EQ(g.cells, std::vector<int>{c.shownCell});
    EXPECT_NE(bridge.to, bridge.from);
    EXPECT_EQ(g.forward, bridge.to - bridge.from);
    EXPECT_EQ(g.reverse, g.forward);
    EXPECT_EQ(g.contribution, g.forward);
  }
}

// EBIT = 0.3 x Revenue - 150 in the example. Revenue 1,000 -> 1,100 and Variable COGS % 60 -> 50:
// revenue first gives +30 then +110; COGS first gives +100 then +40. Each is credited the average.
TEST(BridgeOrder, EachGroupGetsTheAverageOfBothOrders) {
  testing::RecordingHost host;
  Model model{host};
  testing::LoadWholeModelExample(model);
  CellTable b = model.cells;
  b[kBaseRevenue].Value = 1100;
  b[kVariableCOGSPct].Value = 50;
  ASSERT_EQ(Recalculate(b), 0);

  const Bridge bridge = BuildBridge(model.cells, b, kEarningsBeforeInterestTax);
  ASSERT_EQ(bridge.status, BridgeStatus::Done);
  EXPECT_DOUBLE_EQ(bridge.from, 150);
  EXPECT_DOUBLE_EQ(bridge.to, 290);
  ASSERT_EQ(bridge.groups.size(), 2u);
  EXPECT_EQ(bridge.groups[0].name, "Revenue");
  // forward steps the groups in list order (Revenue, then COGS) and reverse in the opposite order.
  // So Revenue's forward step is 30 and its reverse step 40. The two contributions, 35 + 105, add
  // up to the change of 140 = 290 − 150.
  EXPECT_DOUBLE_EQ(bridge.groups[0].forward, 30);
  EXPECT_DOUBLE_EQ(bridge.groups[0].reverse, 40);
  EXPECT_DOUBLE_EQ(bridge.groups[0].contribution, 35);
  EXPECT_EQ(bridge.groups[1].name, "Cost of Goods & Services");
  EXPECT_DOUBLE_EQ(bridge.groups[1].forward, 110);
  EXPECT_DOUBLE_EQ(bridge.groups[1].reverse, 100);
  EXPECT_DOUBLE_EQ(bridge.groups[1].contribution, 105);
}

TEST_F(BridgeTest, RefusesWhatCannotBeBridged) {
  // Setting both Periods/Year and the time period to 12 puts the periods in months, which differ
  // from the model's units.
  CellTable months = With({{kPeriodsPerYear, 12}, {kTimePeriod, 12}});
  const struct {
    const char* what;
    CellTable b;
    int cell;
    BridgeStatus status;
    const char* words;
  } cases[] = {
      {"periods in other units", months, kReturnOnCapitalEmployedPct, BridgeStatus::PeriodsDiffer, "Periods/Year"},
      {"an input cell", model.cells, kRevenue, BridgeStatus::NotAResult, "Revenue is not a calculated figure"},
      {"an internal cell", model.cells, kTemporary1, BridgeStatus::NotAResult, "not a calculated figure"},
      {"no cell", model.cells, 0, BridgeStatus::NotAResult, "no cell number 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bridge bridge = BuildBridge(model.cells, c.b, c.cell);
    EXPECT_EQ(bridge.status, c.status);
    EXPECT_TRUE(bridge.groups.empty());
    // Only a fragment of the refusal text is required; the full text is printed when it is
    // missing.
    EXPECT_NE(BridgeRefusal(bridge, model.cells).find(c.words), std::string::npos)
        << BridgeRefusal(bridge, model.cells);
  }
}

// Collects every nonzero cell of all groups. Sorting and adjacent_find reject any cell listed
// twice. Every other cell except Periods/Year must be one the recalculation overwrites.
TEST_F(BridgeTest, EveryDriverOfTheCalculationIsInExactlyOneGroup) {
  // A driver left out would make the walk end short of B; one in two groups would be counted twice.
  std::vector<int> seen;
  for (const DriverGroup& g : DriverGroups()) {
    for (int cell : g.cells) {
      if (cell != 0) seen.push_back(cell);
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cell == kPeriodsPerYear || std::binary_search(seen.begin(), seen.end(), cell)) continue;
    // Any other cell is written by the pass: whatever it held, the pass gives the same model.
    CellTable t = model.cells;
    // Adding 12345 to a cell outside the groups must leave every cell exactly as before once the
    // table is recalculated.
    t[cell].Value += 12345;
    ASSERT_EQ(Recalculate(t), 0);
    for (int i = 1; i <= kCellCount; ++i) {
      EXPECT_EQ(t[i].Value, model.cells[i].Value) << "cell " << cell << " changes cell " << i;
    }
  }
}

TEST_F(BridgeTest, DeltaModeComparesTheMemoryWithTheModelBehindTheDifferences) {
  // The undo point taken before the entry becomes the memory that the current model is compared
  // against.
  model.SaveUndoPoint(true);
  ASSERT_TRUE(model.EnterValue(kFixedCOGS, 140));
  const CellTable before = MemoryModel(model);
  const CellTable now = CurrentModel(model);
  model.ToggleDelta();
  ASSERT_TRUE(model.DeltaMode);
  const CellTable memory = MemoryModel(model);
  const CellTable current = CurrentModel(model);
  // The memory must match exactly in both modes. The current model is compared within DOUBLE_EQ,
  // because in delta mode it is rebuilt from the differences.
  for (int i = 1; i <= kCellCount; ++i) {
    EXPECT_EQ(memory[i].Value, before[i].Value) << i;
    EXPECT_DOUBLE_EQ(current[i].Value, now[i].Value) << i;
  }
  const Bridge bridge = BuildBridge(memory, current, kEarningsBeforeInterestTax);
  ASSERT_EQ(bridge.groups.size(), 1u);
  EXPECT_EQ(bridge.groups[0].cells, std::vector<int>{kFixedCOGS});
  // Only Fixed COGS changed, so its group alone carries the change to EBIT.
  EXPECT_DOUBLE_EQ(bridge.groups[0].contribution, -40);
}

}  // namespace
}  // namespace keldray
