#include "insight/sensitivity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

class SensitivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::LoadWholeModelExample(model);
    model.DataEntryMode = false;
  }
  const DriverSwing* Find(const Sensitivity& s, int cell) const {
    for (const DriverSwing& d : s.drivers) {
      if (d.cell == cell) return &d;
    }
    return nullptr;
  }

  testing::RecordingHost host;
  Model model{host};
};

// EBIT = Revenue x (1 - Variable COGS % / 100 - Variable Expenses % / 100) - Fixed COGS - Fixed Expenses
// + Sundry Income, with Revenue 1,000: 150.
TEST_F(SensitivityTest, MovesEachDriverAStepEitherWay) {
  const Sensitivity s = MeasureSensitivity(model, kEarningsBeforeInterestTax);
  ASSERT_EQ(s.status, SensitivityStatus::Done);
  EXPECT_DOUBLE_EQ(s.base, 150);
  const struct {
    int cell;
    double downValue, upValue, down, up;
  } cases[] = {
      {kVariableCOGSPct, 50, 70, 250, 50},           // by points
      {kVariableExpensesPct, 0, 20, 250, 50},        // by points
      {kFixedCOGS, 90, 110, 160, 140},               // by 10 %
      {kFixedExpenses, 45, 55, 155, 145},            // by 10 %
      {kRevenue, 900, 1100, 120, 180},               // an amount, back-solved through its base
      {kVariableCOGS, 540, 660, 210, 90},            // back-solves Variable COGS %
      {kRevenuePriceIncreasePct, -10, 10, 60, 240},  // a price change keeps Variable COGS
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(model.cells[c.cell].TrimmedName());
    const DriverSwing* d = Find(s, c.cell);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->downValue, c.downValue);
    EXPECT_DOUBLE_EQ(d->upValue, c.upValue);
    EXPECT_NEAR(d->down, c.down, 1e-9);
    EXPECT_NEAR(d->up, c.up, 1e-9);
    EXPECT_NEAR(d->swing, std::fabs(c.up - c.down), 1e-9);
    EXPECT_EQ(d->refused, Refused::None);
  }
  // Inputs that are zero have nothing to move, and cells that cannot reach EBIT are not drivers.
  EXPECT_EQ(Find(s, kSundryIncome), nullptr);
  EXPECT_EQ(Find(s, kTaxPct), nullptr);
  EXPECT_EQ(Find(s, kFixedAssets), nullptr);
  for (size_t i = 1; i < s.drivers.size(); ++i) EXPECT_GE(s.drivers[i - 1].swing, s.drivers[i].swing);
}

TEST_F(SensitivityTest, LeavesTheModelBitForBitAsItWas) {
  ASSERT_TRUE(model.EnterValue(kFixedCOGS, 120));
  model.ModelChanged = false;
  model.CurrentCell = kFixedCOGS;
  model.cells[kDebtorsDays].Value = 360;  // its upward move is refused
  ASSERT_EQ(Recalculate(model.cells), 0);
  const CellTable before = model.cells;
  const Model state = model;
  host.cellText.clear();
  const int stateChanges = host.stateChanges;

  const Sensitivity s = MeasureSensitivity(model, kBusinessValue, 25);
  ASSERT_EQ(s.status, SensitivityStatus::Done);
  ASSERT_GT(s.drivers.size(), 20u);
  auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  for (int i = 0; i < kTableSize; ++i) {
    const CellDef& now = model.cells[i];
    const CellDef& was = before[i];
    EXPECT_TRUE(same(now.Value, was.Value) && same(now.SavedValue, was.SavedValue) &&
                same(now.EntryValue, was.EntryValue) && same(now.BaseValue, was.BaseValue) && now.Marks == was.Marks)
        << "record " << i;
  }
  EXPECT_EQ(model.UndoEnabled, state.UndoEnabled);
  EXPECT_EQ(model.RedoEnabled, state.RedoEnabled);
  EXPECT_EQ(model.MemoryLoaded, state.MemoryLoaded);
  EXPECT_FALSE(model.ModelChanged);
  EXPECT_EQ(model.CurrentCell, kFixedCOGS);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.cellText.empty());
  EXPECT_EQ(host.stateChanges, stateChanges);
}

TEST_F(SensitivityTest, RefusedMovesAreReportedNeverApplied) {
  // Debtors days may not pass 365; Work In Progress days may, but Inventory days (their sum) may not
  // pass 9,999. The day counts themselves stop at their range, but the amounts behind them do not:
  // Debtors 10 % up needs 396 days, refused by the cell's own limits; Work In Progress 10 % up
  // needs Inventory days above 9,999, refused by the sweep over every cell.
  model.cells[kDebtorsDays].Value = 360;
  model.cells[kRawMaterialsDays].Value = 5000;
  model.cells[kWorkInProgressDays].Value = 4995;
  model.cells[kFinishedGoodsDays].Value = 0;
  ASSERT_EQ(Recalculate(model.cells), 0);
  const double base = model.cells[kReturnOnCapitalEmployedPct].Value;

  const Sensitivity s = MeasureSensitivity(model, kReturnOnCapitalEmployedPct);
  ASSERT_EQ(s.status, SensitivityStatus::Done);
  const struct {
    int cell;
    const char* reason;
  } cases[] = {
      {kDebtors, "Debtors days"},
      {kWorkInProgress, "Inventory days"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const DriverSwing* d = Find(s, c.cell);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->refused, Refused::Up);
    EXPECT_EQ(d->up, base);
    EXPECT_NE(d->down, base);
    EXPECT_NE(d->upReason.find(c.reason), std::string::npos) << d->upReason;
    EXPECT_TRUE(d->downReason.empty());
    EXPECT_EQ(d->swing, std::fabs(d->down - base));
  }
  EXPECT_EQ(model.cells[kReturnOnCapitalEmployedPct].Value, base);
  EXPECT_TRUE(host.messages.empty());
}

// Rates and day counts moved by points must not go below zero or past their sensible range: a
// negative tax rate or stock held for minus ten days is no answer to "what if". A move that meets
// the edge stops there and says so; a driver at zero is one the business does not use.
TEST_F(SensitivityTest, MovesStayWithinEachDriversRangeAndSayWhenCutShort) {
  model.cells[kInterestPct].Value = 8.65;
  model.cells[kTaxPct].Value = 25;
  model.cells[kVariableExpensesPct].Value = 3;
  model.cells[kDebtorsDays].Value = 40;
  model.cells[kFinishedGoodsDays].Value = 0;
  ASSERT_EQ(Recalculate(model.cells), 0);
  const struct {
    double step;
    int cell;
    double downValue, upValue;
    bool downCut, upCut;
    const char* moves;
  } cases[] = {
      {10, kDebtorsDays, 30, 50, false, false, "Debtors days 40.00 \u2192 30.00 / 50.00"},
      {10, kInterestPct, 0, 18.65, true, false, "Interest % 8.65 \u2192 0.00 (limit) / 18.65"},
      {50, kVariableExpensesPct, 0, 53, true, false, "Variable Expenses % 3.00 \u2192 0.00 (limit) / 53.00"},
      {50, kTaxPct, 0, 75, true, false, "Tax % 25.00 \u2192 0.00 (limit) / 75.00"},
      {50, kInterestPct, 0, 58.65, true, false, "Interest % 8.65 \u2192 0.00 (limit) / 58.65"},
      {50, kFixedCOGS, 50, 150, false, false, "Fixed COGS 100 \u2192 50 / 150"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(model.cells[c.cell].TrimmedName()) + " at a step of " + std::to_string(c.step));
    const Sensitivity s = MeasureSensitivity(model, kBusinessValue, c.step);
    ASSERT_EQ(s.status, SensitivityStatus::Done);
    EXPECT_EQ(Find(s, kFinishedGoodsDays), nullptr) << "a zero driver is left out";
    for (const DriverSwing& d : s.drivers) {
      const CellDef& cell = model.cells[d.cell];
      EXPECT_TRUE(d.value != 0 || d.cell == kRevenuePriceIncreasePct || d.cell == kRevenueVolumeIncreasePct)
          << cell.TrimmedName();
      for (double typed : {d.downValue, d.upValue}) {
        EXPECT_GE(typed, std::min(cell.SolveMin, d.value)) << cell.TrimmedName();
        EXPECT_LE(typed, std::max(cell.SolveMax, d.value)) << cell.TrimmedName();
      }
    }
    const DriverSwing* d = Find(s, c.cell);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->value, model.cells[c.cell].Value);
    EXPECT_NEAR(d->downValue, c.downValue, 1e-9);
    EXPECT_NEAR(d->upValue, c.upValue, 1e-9);
    EXPECT_EQ(d->downCut, c.downCut);
    EXPECT_EQ(d->upCut, c.upCut);
    EXPECT_EQ(d->refused, Refused::None) << d->downReason << d->upReason;
    EXPECT_EQ(DriverMoves(model, *d), c.moves);
  }
}

TEST_F(SensitivityTest, RefusesWhatCannotBeMeasured) {
  const struct {
    const char* what;
    int cell;
    double step;
    bool delta;
    SensitivityStatus status;
    const char* words;
  } cases[] = {
      {"an input", kFixedCOGS, 10, false, SensitivityStatus::NotAResult, "Fixed COGS is not a calculated figure"},
      {"no cell", 99, 10, false, SensitivityStatus::NotAResult, "no cell number 99"},
      {"a zero step", kBusinessValue, 0, false, SensitivityStatus::BadStep, "above 0"},
      {"a negative step", kBusinessValue, -5, false, SensitivityStatus::BadStep, "above 0"},
      {"a step above 100", kBusinessValue, 100.5, false, SensitivityStatus::BadStep, "at most 100"},
      {"no number", kBusinessValue, std::numeric_limits<double>::quiet_NaN(), false, SensitivityStatus::BadStep,
       "above 0"},
      {"Delta Mode", kBusinessValue, 10, true, SensitivityStatus::NotNow, "Delta Mode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.delta != model.DeltaMode) model.ToggleDelta();
    const Sensitivity s = MeasureSensitivity(model, c.cell, c.step);
    EXPECT_EQ(s.status, c.status);
    EXPECT_TRUE(s.drivers.empty());
    EXPECT_NE(SensitivityRefusal(s, model).find(c.words), std::string::npos) << SensitivityRefusal(s, model);
  }
}

TEST_F(SensitivityTest, InDataEntryModeOnlyTheAmountsMove) {
  model.EnterDataEntryMode();
  const Sensitivity s = MeasureSensitivity(model, kReturnOnCapitalEmployedPct);
  ASSERT_EQ(s.status, SensitivityStatus::Done);
  ASSERT_FALSE(s.drivers.empty());
  for (const DriverSwing& d : s.drivers) {
    EXPECT_FALSE(model.cells[d.cell].Has(flags::EntryModeLocked)) << model.cells[d.cell].TrimmedName();
  }
  const DriverSwing* debtors = Find(s, kDebtors);
  ASSERT_NE(debtors, nullptr);
  EXPECT_LT(debtors->up, s.base);  // more capital tied up, lower return
}

}  // namespace
}  // namespace keldray
