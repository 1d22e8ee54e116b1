/*
 * Checks the two recalculation passes over a cell table. Recalculate derives results from the
 * drivers, and RecalculateEntryMode derives the drivers back from typed amounts; each returns 0 on
 * success or the number of the step that failed. The fixture builds the cell definitions before
 * loading the whole-model example, because building leaves every Value at 0. Single tests then
 * change a few cells and recalculate or compare against a second table. DaysPerUnit and
 * SplitRevenue, which turn period counts and revenue increases into base figures, are checked on
 * their own at the end.
 */
#include "model/calculation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/example_models.h"

namespace keldray {
namespace {

class CalculationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCellTable(cells);
    testing::LoadWholeModelExample(cells);
  }
  // Shorthand for the current value of a cell in the fixture's table.
  double V(int cell) const { return cells[cell].Value; }
  CellTable cells;
};

// One row of a table of expected results, compared within half a hundredth.
struct Expected {
  int cell;
  double value;  // to two decimals
};

TEST_F(CalculationTest, WholeModelGivesEveryListedResult) {
  const Expected expected[] = {
      {kRevenue, 1000},
      {kVariableCOGS, 600},
      {kCostOfGoodsServices, 700},
      {kGrossProfit, 300},
      {kExpenses, 150},
      {kEarningsBeforeInterestTax, 150},
      {kDebtors, 200},
      {kFinishedGoods, 70},
      {kCurrentAssets, 270},
      {kTradeCreditors, 70},
      {kOtherCreditors, 15},
      {kCurrentLiabilities, 85},
      {kWorkingCapital, 185},
      {kNetAssets, 685},
      {kReturnOnCapitalEmployedPct, 21.90},
      {kTemporary1, 85},
      {kTemporary2, 98},
      {kTemporary3, 0.035},
      {kRetainedIncome, 98.47},
      {kNetDebtClosing, -13.47},
      {kEquityClosing, 698.47},
      {kInterest, 9.33},
      {kTax, 42.20},
      {kNetProfitAfterTax, 98.47},
      {kAssetTurnover, 1.46},
      {kBusinessValue, 492.36},
      {kCashFlow, 213.47},
      {kDebtToEquity, -0.02},
      {kSustainableGrowthPct, 16.41},
      {kProfitabilityPct, 15},
      {kGrossProfitPct, 30},
      {kContributionPct, 40},
      {kWorkingCapitalToRevenueRatio, 0.185},
      {kTotalFundingClosing, 685},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(cells[e.cell].TrimmedName());
    // The tolerance accepts any value that rounds to the listed figure: 21.90 covers 21.895 to
    // 21.905, and the 1e-9 keeps an exact half-hundredth from failing on binary error.
    EXPECT_NEAR(V(e.cell), e.value, 0.005 + 1e-9);
  }
  // The closed form makes the profit and loss agree with the funding without iteration.
  EXPECT_NEAR(V(kNetProfitAfterTax), V(kRetainedIncome), 1e-9);
  EXPECT_NEAR(V(kTotalFundingClosing), V(kNetAssets), 1e-9);
}

// A table built from scratch holds only the inputs set here, so the figures can be traced by hand.
TEST_F(CalculationTest, InterestAndDebtClosedForm) {
  CellTable t;
  BuildCellTable(t);
  // EBIT 500 from Revenue 500 with no costs; Net Assets 3,000 from Fixed Assets.
  t[kBaseRevenue].Value = 500;
  t[kFixedAssets].Value = 3000;
  t[kDays].Value = 365;
  t[kInterestPct].Value = 10;
  t[kTaxPct].Value = 30;
  t[kNetDebtOpening].Value = 1000;
  t[kEquityOpening].Value = 1500;
  ASSERT_EQ(Recalculate(t), 0);
  // With these inputs Temporary1 equals Net Assets less opening equity: 3,000 − 1,500 = 1,500.
  EXPECT_DOUBLE_EQ(t[kTemporary1].Value, 1500);
  // The value fits EBIT after tax less interest on opening debt: 500 × 0.7 − 1,000 × 0.035 = 315.
  EXPECT_DOUBLE_EQ(t[kTemporary2].Value, 315);
  // The value fits half the interest rate after tax: 0.10 × (1 − 0.30) / 2 = 0.035.
  EXPECT_DOUBLE_EQ(t[kTemporary3].Value, 0.035);
  // Retained income is (Temporary2 − Temporary1 × Temporary3) / (1 − Temporary3): 52.5 is 1,500 ×
  // 0.035, and 0.965 is 1 − 0.035.
  EXPECT_NEAR(t[kRetainedIncome].Value, (315 - 52.5) / 0.965, 1e-9);
  EXPECT_NEAR(t[kRetainedIncome].Value, 272.02, 0.005);
  // The expected figures fit closing debt = 3,000 − 1,500 − 272.02, interest = 10 % of the average
  // debt (1,000 + 1,227.98) / 2, and tax = 30 % of (500 − 111.40).
  EXPECT_NEAR(t[kNetDebtClosing].Value, 1227.98, 0.005);
  EXPECT_NEAR(t[kInterest].Value, 111.40, 0.005);
  EXPECT_NEAR(t[kTax].Value, 116.58, 0.005);
  EXPECT_NEAR(t[kNetProfitAfterTax].Value, t[kRetainedIncome].Value, 1e-9);
}

// Halving Days while keeping the balances should double each yearly rate.
TEST_F(CalculationTest, HalfYearDoublesAnnualisedFiguresAndHalvesInterest) {
  CellTable half;
  BuildCellTable(half);
  testing::LoadWholeModelExample(half);
  half[kDays].Value = 182.5;
  // Keep the balances as in the full year, so that only the annualisation changes.
  half[kDebtorsDays].Value /= 2;
  half[kFinishedGoodsDays].Value /= 2;
  half[kTradeCreditorsDays].Value /= 2;
  // Interest is zeroed in both tables because interest scales with Days and would change profit,
  // so the results would no longer double.
  half[kInterestPct].Value = 0;
  cells[kInterestPct].Value = 0;
  ASSERT_EQ(Recalculate(half), 0);
  ASSERT_EQ(Recalculate(cells), 0);
  for (int cell : {kReturnOnCapitalEmployedPct, kSustainableGrowthPct, kAssetTurnover, kBusinessValue}) {
    SCOPED_TRACE(cells[cell].TrimmedName());
    EXPECT_NEAR(half[cell].Value, 2 * cells[cell].Value, 1e-9);
  }

  // Interest on the same average debt over half the days.
  CellTable a, b;
  for (CellTable* t : {&a, &b}) {
    BuildCellTable(*t);
    (*t)[kNetDebtOpening].Value = 1000;
    (*t)[kInterestPct].Value = 10;
    (*t)[kFixedAssets].Value = 1000;
  }
  a[kDays].Value = 365;
  b[kDays].Value = 182.5;
  ASSERT_EQ(Recalculate(a), 0);
  ASSERT_EQ(Recalculate(b), 0);
  // Net assets equal opening debt and nothing is earned: closing debt is opening debt + interest.
  EXPECT_NEAR(a[kInterest].Value, (a[kNetDebtClosing].Value + 1000) * 10 / 200, 1e-9);
  EXPECT_NEAR(b[kInterest].Value, (b[kNetDebtClosing].Value + 1000) * 10 / 200 / 2, 1e-9);
}

// Figures divided by revenue must come out as 0, not as a division fault, in both passes.
TEST_F(CalculationTest, ZeroRevenueGuardsInBothPasses) {
  cells[kBaseRevenue].Value = 0;
  ASSERT_EQ(Recalculate(cells), 0);
  for (int cell : {kContributionPct, kGrossProfitPct, kProfitabilityPct, kWorkingCapitalToRevenueRatio}) {
    EXPECT_EQ(V(cell), 0) << cells[cell].TrimmedName();
  }

  cells[kRevenue].Value = 0;
  cells[kDebtors].Value = 100;
  cells[kVariableCOGS].Value = 50;
  cells[kVariableExpenses].Value = 20;
  // In the entry pass the day counts and percentages are derived from amounts over a zero Revenue.
  ASSERT_EQ(RecalculateEntryMode(cells), 0);
  for (int cell : {kContributionPct, kGrossProfitPct, kProfitabilityPct, kWorkingCapitalToRevenueRatio, kDebtorsDays,
                   kVariableCOGSPct, kVariableExpensesPct}) {
    EXPECT_EQ(V(cell), 0) << cells[cell].TrimmedName();
  }
}

// With Temporary3 at 0 the closed form reduces to (Temporary2 − 0) / (1 − 0).
TEST_F(CalculationTest, ZeroInterestRateLeavesRetainedIncomeAtTemporary2) {
  cells[kInterestPct].Value = 0;
  ASSERT_EQ(Recalculate(cells), 0);
  EXPECT_EQ(V(kTemporary3), 0);
  EXPECT_EQ(V(kRetainedIncome), V(kTemporary2));
  EXPECT_EQ(V(kInterest), 0);
}

// The entry pass must be the exact inverse of the normal pass: every cell from 1 to kCellCount
// returns to within 1e-9.
TEST_F(CalculationTest, EntryModePassRecoversTheDriversOfTheNormalPass) {
  CellTable amounts = cells;
  // Clear every driver the data-entry pass derives, then derive them again from the amounts.
  for (int cell : {kDebtorsDays, kDividendPerShare, kFinishedGoodsDays, kOtherCreditorsPct, kRawMaterialsDays,
                   kTradeCreditorsDays, kVariableCOGSPct, kVariableExpensesPct, kWorkInProgressDays, kTaxPct,
                   kInterestPct, kContributionPct, kNetDebtClosing, kEquityClosing}) {
    amounts[cell].Value = 0;
  }
  ASSERT_EQ(RecalculateEntryMode(amounts), 0);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    SCOPED_TRACE(cells[cell].TrimmedName());
    EXPECT_NEAR(amounts[cell].Value, cells[cell].Value, 1e-9);
  }
}

// A failed pass keeps the steps already done, leaves the later cells at their old values and
// writes no infinity or NaN.
TEST_F(CalculationTest, ArithmeticFailureStopsThePassAtTheFailingStep) {
  // Step 10 (Debtors) divides by Days, which no entry can make zero; force it.
  CellTable before = cells;
  cells[kFixedCOGS].Value = 200;
  cells[kDays].Value = 0;
  EXPECT_EQ(Recalculate(cells), 10);
  // Fixed COGS went from 100 to 200, so the example's 700 becomes 800.
  EXPECT_EQ(V(kCostOfGoodsServices), 800);  // step 6 ran with the new Fixed COGS
  EXPECT_EQ(V(kDividends), 0);              // step 9
  EXPECT_EQ(V(kDebtors), before[kDebtors].Value);
  EXPECT_EQ(V(kGrossProfit), before[kGrossProfit].Value);  // step 14 never ran
  EXPECT_EQ(V(kSustainableGrowthPct), before[kSustainableGrowthPct].Value);
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_TRUE(std::isfinite(V(cell)));

  // In the data-entry pass the first unguarded division by Days is Return on Capital Employed %.
  cells[kDays].Value = 0;
  // Entry-pass failures are reported past kEntryModeStatusBase, so they cannot be confused with
  // normal-pass step numbers.
  EXPECT_EQ(RecalculateEntryMode(cells), kEntryModeStatusBase + 28);
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_TRUE(std::isfinite(V(cell)));
}

// Maps periods per year to the days in one period; a count outside 365, 52, 12 and 1 gives 0.
TEST(DaysPerUnitTest, KnownUnitsAndOthers) {
  EXPECT_EQ(DaysPerUnit(365), 1);
  EXPECT_EQ(DaysPerUnit(52), 7);
  EXPECT_EQ(DaysPerUnit(12), 365.0 / 12);
  EXPECT_EQ(DaysPerUnit(1), 365);
  EXPECT_EQ(DaysPerUnit(4), 0);
  // The products are exact, so callers can multiply without drift: three months is 91.25 days.
  EXPECT_EQ(DaysPerUnit(12) * 3, 91.25);
  EXPECT_EQ(DaysPerUnit(52) * 4, 28);
}

// Revenue 1,210 with 10 % price and 10 % volume increases comes back to 1,100 volume revenue and
// 1,000 base revenue.
TEST(SplitRevenueTest, UndoesBothIncreases) {
  CellTable t;
  BuildCellTable(t);
  t[kRevenue].Value = 1210;
  t[kRevenuePriceIncreasePct].Value = 10;
  t[kRevenueVolumeIncreasePct].Value = 10;
  t[kDays].Value = 365;
  SplitRevenue(t);
  EXPECT_NEAR(t[kVolumeRevenue].Value, 1100, 1e-9);
  EXPECT_NEAR(t[kBaseRevenue].Value, 1000, 1e-9);
  ASSERT_EQ(Recalculate(t), 0);
  EXPECT_NEAR(t[kRevenue].Value, 1210, 1e-9);

  // A −100 % price increase would divide by zero. Volume revenue then takes Revenue and the
  // increase is reset to 0.
  t[kRevenuePriceIncreasePct].Value = -100;
  SplitRevenue(t);
  EXPECT_EQ(t[kVolumeRevenue].Value, t[kRevenue].Value);
  EXPECT_EQ(t[kRevenuePriceIncreasePct].Value, 0);

  // Undoing a near -100 % increase of a huge revenue overflows: nothing is stored.
  t[kRevenue].Value = 1e308;
  t[kRevenuePriceIncreasePct].Value = -99.99;
  // 1e308 / 0.0001 overflows, so the call reports failure and both cells keep their earlier
  // values.
  EXPECT_FALSE(SplitRevenue(t));
  EXPECT_EQ(t[kVolumeRevenue].Value, 1210);
  EXPECT_EQ(t[kRevenuePriceIncreasePct].Value, -99.99);
}

}  // namespace
}  // namespace keldray
