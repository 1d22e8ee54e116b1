#include "insight/sensitivity.h"

#include <gtest/gtest.h>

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
  // pass 9,999: one refusal by the cell's own limits, one by the sweep over every cell.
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
      {kDebtorsDays, "is greater than the maximum value of Debtors days"},
      {kWorkInProgressDays, "would cause Inventory days to reach an unacceptable value"},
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
