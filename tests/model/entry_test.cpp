/*
 * Tests Model::EnterValue, ApplyEntry and ExplainDependencies on the whole-model example, with a
 * RecordingHost that keeps every message, cell text, pointer and refocus the model sends. Accepted
 * entries are checked for the driver they back-solve and the values recalculated from it. Refused
 * entries are checked for their exact wording and for leaving values, display and change flags as
 * they were. The last test runs every cell through ApplyEntry on the cell table and through
 * AdjustDriver plus Recalculate on a bare value array, and demands the same bits and the same
 * success from both.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

// Each test starts from a freshly loaded whole-model example, so the figures asserted below come
// from it: revenue 1000, Variable COGS at 60% and, as the Time Period case shows, a 365-day year.
class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::LoadWholeModelExample(model); }
  double V(int cell) const { return model.cells[cell].Value; }

  testing::RecordingHost host;
  Model model{host};
};

TEST_F(EntryTest, OrdinaryEntryBackSolvesTheDriverAndShowsEveryCell) {
  // Worked: 550 of revenue 1000 gives the 55% checked next; the percentage gets a tolerance of
  // 1e-12 and the amounts 1e-9.
  EXPECT_TRUE(model.EnterValue(kVariableCOGS, 550));
  EXPECT_NEAR(V(kVariableCOGSPct), 55, 1e-12);
  EXPECT_NEAR(V(kVariableCOGS), 550, 1e-9);
  EXPECT_NEAR(V(kEarningsBeforeInterestTax), 200, 1e-9);
  EXPECT_TRUE(host.messages.empty());
  // The test name and this count expect a successful entry to send text for every shown cell, not
  // only for the cells it changed.
  EXPECT_EQ(host.cellText.size(), 83u);
  EXPECT_EQ(host.cellText.at(kEarningsBeforeInterestTax), "200");
  EXPECT_EQ(host.cellText.at(kVariableCOGSPct), "55.00");
  EXPECT_TRUE(model.ModelChanged);
  EXPECT_TRUE(model.UndoEnabled);
}

// One entry, the cell it must be solved through, and the value that cell must end at.
struct DriverCase {
  const char* name;
  int entered;
  double value;
  int driver;
  double driverValue;
};

TEST_F(EntryTest, EnteredAmountsKeepTheirValueThroughTheirDriver) {
  // Worked from revenue 1000 and 365 days: Debtors 100 gives 100 / 1000 × 365 = 36.5 days, and
  // Variable Expenses 50 gives 5%. Interest and Tax name themselves as driver, so the entry must
  // simply stick, and Time Period 2 doubles the 365 days to 730.
  const DriverCase cases[] = {
      {"Debtors", kDebtors, 100, kDebtorsDays, 36.5},
      {"Finished Goods", kFinishedGoods, 140, kFinishedGoodsDays, 73},
      {"Trade Creditors", kTradeCreditors, 35, kTradeCreditorsDays, 18.25},
      {"Work In Progress", kWorkInProgress, 70, kWorkInProgressDays, 36.5},
      {"Raw Materials", kRawMaterials, 60, kRawMaterialsDays, 36.5},
      {"Variable Expenses", kVariableExpenses, 50, kVariableExpensesPct, 5},
      {"Other Creditors", kOtherCreditors, 30, kOtherCreditorsPct, 20},
      {"Dividends", kDividends, 10, kDividendPerShare, 10},
      {"Contribution %", kContributionPct, 45, kVariableCOGSPct, 55},
      {"Interest", kInterest, 20, kInterest, 20},
      {"Tax", kTax, 30, kTax, 30},
      {"Time Period", kTimePeriod, 2, kDays, 730},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloaded for each case, so every entry starts from the example and not from the previous
    // case's result; messages are cleared so only this case's messages count.
    testing::LoadWholeModelExample(model);
    host.messages.clear();
    EXPECT_TRUE(model.EnterValue(c.entered, c.value));
    EXPECT_NEAR(V(c.entered), c.value, 1e-6);
    EXPECT_NEAR(V(c.driver), c.driverValue, 1e-6);
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
  }
}

TEST_F(EntryTest, ValueAboveTheMaximumIsRefusedBeforeAnyCalculation) {
  // Kept to prove afterwards that no calculation ran.
  const double cogsBefore = V(kCostOfGoodsServices);
  model.cells[kFixedCOGS].Value = 300;  // a stale input a calculation would pick up
  // 500 is above the 200 maximum, so the entry is refused. Had any recalculation run first, the
  // stale Fixed COGS of 300 would have moved Cost of Goods Services.
  EXPECT_FALSE(model.EnterValue(kVariableCOGSPct, 500));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_EQ(host.messages[0].text, "500.00 is greater than the maximum value of Variable COGS % which is 200.00");
  // The refused value is not kept: the cell goes back to 60 and its text to "60.00", the host is
  // asked to refocus once, and the first pointer sent is NoDrop.
  EXPECT_EQ(V(kVariableCOGSPct), 60);
  EXPECT_EQ(V(kCostOfGoodsServices), cogsBefore);
  EXPECT_EQ(host.cellText.at(kVariableCOGSPct), "60.00");
  EXPECT_FALSE(model.ModelChanged);
  EXPECT_EQ(host.refocusCount, 1);
  EXPECT_EQ(host.pointers.front(), Pointer::NoDrop);
}

TEST_F(EntryTest, ValueBelowTheMinimumExplainsWhatTheCellDependsOn) {
  // Below the minimum, the message is followed by the cell's dependency explanation, in the same
  // CRLF-led form that ExplainDependencies returns.
  EXPECT_FALSE(model.EnterValue(kRevenue, -5));
  EXPECT_EQ(host.LastText(),
            "-5 is less than the minimum value of Revenue which is 0\r\n"
            "Revenue depends on Revenue (Volume) Increase % and Revenue (Price) Increase %.");
  EXPECT_EQ(V(kRevenue), 1000);
}

TEST_F(EntryTest, RecalculatedToZeroSaysAnIngredientIsZero) {
  // With base revenue 0 the pass makes revenue 0. Debtors days back-solved from 1000 debtors then
  // come out as 0, and Debtors recalculates to 0 instead of 1000. EnterValue returns false, yet
  // the entry stays.
  model.cells[kBaseRevenue].Value = 0;
  Recalculate(model.cells);
  EXPECT_FALSE(model.EnterValue(kDebtors, 1000));
  EXPECT_EQ(host.LastText(),
            "Recalculation of Debtors gives zero not 1,000 because one of the items used in the calculation is "
            "zero.\r\nDebtors depends on Revenue and Debtors days.");
  EXPECT_EQ(V(kDebtorsDays), 0);
  EXPECT_EQ(V(kDebtors), 0);
  EXPECT_TRUE(model.UndoEnabled);  // the entry stays; Undo goes back
  EXPECT_TRUE(model.ModelChanged);
}

TEST_F(EntryTest, PriceIncreaseKeepsVariableCogs) {
  // Worked: a 10% price increase takes revenue to 1100 while Variable COGS keeps its 600, so its
  // percentage falls to 600 / 1100 = 54.5454…% and contribution rises to 45.4545…%.
  EXPECT_TRUE(model.EnterValue(kRevenuePriceIncreasePct, 10));
  EXPECT_NEAR(V(kVariableCOGSPct), 54.545454545, 1e-6);
  EXPECT_NEAR(V(kContributionPct), 45.454545454, 1e-6);
  EXPECT_NEAR(V(kRevenue), 1100, 1e-9);
  EXPECT_NEAR(V(kVariableCOGS), 600, 1e-9);
}

// Accepting an increase moves the revenue base: a change to the model that must be saved, or the
// program would let the person leave without a word and lose it.
TEST_F(EntryTest, AcceptingARevenueIncreaseMarksTheModelChanged) {
  const struct {
    const char* name;
    int cell;     // the increase typed first, 0 for none
    bool changes;
  } cases[] = {
      {"price increase", kRevenuePriceIncreasePct, true},
      {"volume increase", kRevenueVolumeIncreasePct, true},
      {"no increase", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoadWholeModelExample(model);
    // Only the price and volume cases type an increase; the third accepts with none pending.
    if (c.cell) {
      ASSERT_TRUE(model.EnterValue(c.cell, 10));
    }
    const double revenue = V(kRevenue);
    // Cleared after EnterValue set it, so the assertion sees only what AcceptRevenueIncrease does.
    model.ModelChanged = false;
    model.AcceptRevenueIncrease();
    EXPECT_EQ(model.ModelChanged, c.changes);
    // After accepting, both increases are zero and the current revenue becomes the base, so
    // revenue itself does not move.
    EXPECT_EQ(V(kRevenuePriceIncreasePct), 0);
    EXPECT_EQ(V(kRevenueVolumeIncreasePct), 0);
    EXPECT_EQ(V(kRevenue), revenue);
    EXPECT_EQ(V(kBaseRevenue), revenue);
  }
}

TEST_F(EntryTest, CellDrivenOutOfRangeRestoresTheWholeModel) {
  // A full copy, so that every cell can be compared after the refusal.
  const CellTable before = model.cells;
  // Worked: a million debtors on revenue 1000 would put Debtors days at 1,000,000 / 1000 × 365 =
  // 365,000, past that cell's limit. The entry is refused and every cell is put back.
  EXPECT_FALSE(model.EnterValue(kDebtors, 1000000));
  EXPECT_EQ(host.LastText(), "Debtors of 1,000,000 would cause Debtors days to reach an unacceptable value.");
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(V(cell), before[cell].Value) << cell;
  // This refusal also leaves both Undo and Redo disabled.
  EXPECT_FALSE(model.UndoEnabled);
  EXPECT_FALSE(model.RedoEnabled);
  EXPECT_EQ(host.cellText.at(kDebtors), "200");
}

TEST_F(EntryTest, KeepOnFailureLeavesTheModel) {
  // ApplyEntry is called directly on a value already written into the table. The undo point saved
  // first lets the test check that the failure leaves Undo available.
  model.SaveUndoPoint(true);
  model.cells[kDebtors].Value = 1000000;
  // With KeepOnFailure the call still reports failure, but the 365,000 days it worked out stay in
  // the table.
  EXPECT_FALSE(model.ApplyEntry(kDebtors, Verify | KeepOnFailure));
  EXPECT_EQ(V(kDebtors), 1000000);
  EXPECT_NEAR(V(kDebtorsDays), 365000, 1e-6);
  EXPECT_TRUE(model.UndoEnabled);
}

TEST_F(EntryTest, DerivedCellGoesToTheTargetSolverWithoutCalculation) {
  model.cells[kFixedCOGS].Value = 300;  // stale input: a calculation would change Gross Profit
  // The entry is accepted while Gross Profit stays at 300. If a pass had run first, the stale
  // Fixed COGS of 300 would have changed Gross Profit.
  EXPECT_TRUE(model.EnterValue(kEarningsBeforeInterestTax, 200));
  EXPECT_EQ(V(kGrossProfit), 300);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(model.ModelChanged);
}

TEST_F(EntryTest, CalculationFailureIsReportedAsAnInternalError) {
  model.cells[kDays].Value = 0;  // no entry can do this; it makes step 10 divide by zero
  // Nothing is rolled back: the values worked out before the failing step stay in the table, such
  // as 120 fixed plus 600 variable = 720 of Cost of Goods Services.
  EXPECT_FALSE(model.EnterValue(kFixedCOGS, 120));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "KELDRAY ERROR");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(host.messages[0].text,
            "Error ( 10) in Keldray Fixed COGS Calculation.\n"
            "Please use Save As in the File Menu and return the file to your dealer for analysis.");
  // After the error the pointer is set back to Normal.
  EXPECT_EQ(host.pointers.back(), Pointer::Normal);
  EXPECT_EQ(V(kCostOfGoodsServices), 720);  // computed before the failing step
  EXPECT_EQ(V(kGrossProfit), 300);          // not reached
}

TEST_F(EntryTest, SilentTrialsNeverTalk) {
  model.cells[kDays].Value = 0;
  model.cells[kFixedCOGS].Value = 120;
  // With Silent, a failing calculation returns false and sends neither a message nor cell text.
  EXPECT_FALSE(model.ApplyEntry(kFixedCOGS, Silent));
  model.cells[kDays].Value = 365;
  model.cells[kDebtors].Value = 1000000;
  // Without Verify, the million debtors that Verify refused above is applied and reported as a
  // success.
  EXPECT_TRUE(model.ApplyEntry(kDebtors, Silent));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.cellText.empty());
}

struct ExplainCase {
  int cell;
  const char* text;
};

TEST_F(EntryTest, ExplainDependencies) {
  // Fixed COGS depends on nothing, so its explanation is empty. Every other text starts with CRLF
  // so it can be appended to a message, and its list is joined with commas and a final "and".
  const ExplainCase cases[] = {
      {kFixedCOGS, ""},
      {kAssetTurnover, "\r\nAsset Turnover depends on Revenue and Net Assets."},
      {kVariableCOGS, "\r\nVariable COGS depends on Revenue and Variable COGS %."},
      {kCurrentAssets,
       "\r\nCurrent Assets depends on Debtors, Raw Materials, Work In Progress, Finished Goods and Sundry Current "
       "Assets."},
      {kEquityMovement, "\r\nEquity Movement depends on Retained Income."},
      {kRetainedIncome,
       "\r\nRetained Income depends on Equity Adjustment, Earnings Before Interest & Tax, Net Assets, Net Debt "
       "Opening, Equity Opening, Other Funding Closing, Interest %, Tax %, Extraordinary Items, Dividends and "
       "Reserve Transfers."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model.ExplainDependencies(c.cell), c.text);
  }
  // Once all explanations are made, no cell keeps the Explained mark.
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(model.cells[cell].Marks & marks::Explained, 0) << cell;
}

// The target solver enters figures on its own value array; every entry there must leave the same
// bits and the same success as ApplyEntry on the table, failures with their partial passes included.
TEST(EntryOnValuesTest, MatchesTheTableEntryBitForBit) {
  testing::RecordingHost host;
  // Two examples × two entry modes × every cell × five factors; each trial starts again from the
  // loaded table.
  for (void (*load)(Model&) : {&testing::LoadWholeModelExample, &testing::LoadRealisticModel}) {
    for (const bool entryMode : {false, true}) {
      Model model(host);
      load(model);
      model.DataEntryMode = entryMode;
      const CellTable start = model.cells;
      for (int cell = 1; cell <= kCellCount; ++cell) {
        for (const double factor : {0.0, 1.0, 1.37, -2.5, 1e300}) {
          // Worked: a start of 1000 gives 0 for factor 0, 1003 for 1, 1373 for 1.37 and −2497 for
          // −2.5. Factor 1e300 gives huge values, and infinity for large enough starts.
          const double entered = start[cell].Value * factor + (factor == 0 ? 0 : 3);
          // The table is reset for each trial, so a failed entry never carries into the next.
          model.cells = start;
          model.cells[cell].Value = entered;
          const bool tableApplied = model.ApplyEntry(cell, Silent);
          CellValues values{};
          for (int i = 0; i < kTableSize; ++i) values[static_cast<unsigned>(i)] = start[i].Value;
          values[static_cast<unsigned>(cell)] = entered;
          // && stops at the first failure: when AdjustDriver fails no pass runs on the array, so
          // the table entry must stop there too for the bits to match.
          const bool valuesApplied = AdjustDriver(values, cell, entryMode) && Recalculate(values, entryMode) == 0;
          EXPECT_EQ(valuesApplied, tableApplied) << "cell " << cell << " x " << factor;
          for (int i = 1; i <= kCellCount; ++i) {
            // The bits are compared rather than the doubles: == would call NaN unequal to itself
            // and 0.0 equal to -0.0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(values[static_cast<unsigned>(i)]),
                      std::bit_cast<std::uint64_t>(model.cells[i].Value))
                << "cell " << cell << " x " << factor << ": cell " << i << (entryMode ? " in data entry mode" : "");
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace keldray
