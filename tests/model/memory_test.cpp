/*
 * Tests the model's one-step memory. Undo and Redo swap the table with its saved copy, and the
 * Memory menu enables its items from the Undo, Redo, loaded and Delta flags. Replacing the whole
 * model leaves nothing to undo but still refreshes the saved values. Delta Mode shows each cell as
 * its difference from the saved value, and a second toggle puts the values back.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::LoadWholeModelExample(model);
    // Set and recalculated without an entry, so Cost of Goods Services is 680 and no undo point
    // exists until the first EnterValue.
    model.cells[kFixedCOGS].Value = 80;
    Recalculate(model.cells);
  }
  double V(int cell) const { return model.cells[cell].Value; }

  testing::RecordingHost host;
  Model model{host};
};

TEST_F(MemoryTest, UndoAndRedoSwapOneStep) {
  ASSERT_TRUE(model.EnterValue(kFixedCOGS, 100));
  EXPECT_EQ(V(kCostOfGoodsServices), 700);
  EXPECT_TRUE(model.UndoEnabled);
  EXPECT_FALSE(model.RedoEnabled);

  // The same call serves Undo and Redo: it swaps the current and saved values, so a second call
  // returns to the entry.
  model.SwapWithSaved(false);  // Undo
  EXPECT_EQ(V(kFixedCOGS), 80);
  EXPECT_EQ(V(kCostOfGoodsServices), 680);
  EXPECT_EQ(host.cellText.at(kFixedCOGS), "80");
  EXPECT_FALSE(model.UndoEnabled);
  EXPECT_TRUE(model.RedoEnabled);

  model.SwapWithSaved(false);  // Redo
  EXPECT_EQ(V(kFixedCOGS), 100);
  EXPECT_EQ(V(kCostOfGoodsServices), 700);
  EXPECT_TRUE(model.UndoEnabled);
  EXPECT_FALSE(model.RedoEnabled);
}

struct MenuCase {
  const char* state;
  bool undo, redo, loaded, delta;
  bool swapEnabled, deltaEnabled;
};

TEST_F(MemoryTest, MemoryMenuAvailability) {
  // Swap needs Undo or Redo and is off after opening a file and in Delta Mode; Delta is on with
  // Undo, Redo or a loaded file.
  const MenuCase cases[] = {
      {"start", false, false, false, false, false, false},
      {"after an entry", true, false, false, false, true, true},
      {"after undo", false, true, false, false, true, true},
      {"after opening a file", false, false, true, false, false, true},
      {"in Delta Mode", true, false, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    model.UndoEnabled = c.undo;
    model.RedoEnabled = c.redo;
    model.MemoryLoaded = c.loaded;
    model.DeltaMode = c.delta;
    const MemoryMenuState menu = model.PrepareMemoryMenu();
    EXPECT_EQ(menu.swapEnabled, c.swapEnabled);
    EXPECT_EQ(menu.deltaEnabled, c.deltaEnabled);
  }
}

TEST_F(MemoryTest, WholeModelReplacementCannotBeUndoneButCanBeCompared) {
  model.MemoryLoaded = true;
  // A whole-model save disables Undo and Redo and clears MemoryLoaded, yet it refreshes the saved
  // values, such as revenue 1000, for a later Delta.
  model.SaveUndoPoint(false);
  EXPECT_FALSE(model.UndoEnabled);
  EXPECT_FALSE(model.RedoEnabled);
  EXPECT_FALSE(model.MemoryLoaded);
  EXPECT_EQ(model.cells[kRevenue].SavedValue, 1000);
}

TEST_F(MemoryTest, DeltaShowsDifferencesAndTogglingBackRestores) {
  ASSERT_TRUE(model.EnterValue(kFixedCOGS, 100.1));
  const CellTable before = model.cells;
  model.ToggleDelta();
  EXPECT_TRUE(model.DeltaMode);
  // Worked: 100.1 entered over the saved 80 gives 20.1, and Cost of Goods Services 700.1 − 680
  // also gives 20.1.
  EXPECT_NEAR(V(kFixedCOGS), 20.1, 1e-9);
  EXPECT_NEAR(V(kCostOfGoodsServices), 20.1, 1e-9);
  EXPECT_EQ(V(kRevenue), 0);
  // A zero difference shows as dots; other differences are shown as whole numbers, so the −20.1 of
  // Gross Profit reads "-20".
  EXPECT_EQ(host.cellText.at(kRevenue), ". . . . . .");
  EXPECT_EQ(host.cellText.at(kGrossProfit), "-20");
  EXPECT_EQ(host.cellText.at(kFixedCOGS), "20");
  EXPECT_FALSE(model.PrepareMemoryMenu().swapEnabled);

  model.ToggleDelta();
  EXPECT_FALSE(model.DeltaMode);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    // Toggling back adds the saved value to the difference, which in floating point need not give
    // back the original, so the expectation repeats that sum. The two period cells come back
    // exactly.
    const double expected = (before[cell].Value - before[cell].SavedValue) + before[cell].SavedValue;
    EXPECT_EQ(V(cell), cell == kPeriodsPerYear || cell == kTimePeriod ? before[cell].Value : expected) << cell;
  }
}

TEST_F(MemoryTest, DeltaOfPeriodsInTheSameUnit) {
  for (CellDef* c : {&model.cells[kPeriodsPerYear]}) c->Value = c->SavedValue = 12;
  model.cells[kTimePeriod].Value = model.cells[kTimePeriod].SavedValue = 3;
  model.cells[kDays].Value = model.cells[kDays].SavedValue = 91.25;
  model.ToggleDelta();
  // In the same unit the Time Period difference is 3 − 3 = 0, and Periods Per Year keeps its 12.
  EXPECT_EQ(V(kTimePeriod), 0);
  EXPECT_EQ(V(kPeriodsPerYear), 12);
}

TEST_F(MemoryTest, DeltaOfPeriodsInDifferentUnitsComparesDays) {
  // Memory: one year. Model: six months.
  model.cells[kPeriodsPerYear].SavedValue = 1;
  model.cells[kTimePeriod].SavedValue = 1;
  model.cells[kDays].SavedValue = 365;
  model.cells[kPeriodsPerYear].Value = 12;
  model.cells[kTimePeriod].Value = 6;
  model.cells[kDays].Value = 182.5;
  model.ToggleDelta();
  // In different units the days are compared instead: 182.5 − 365 = −182.5, and Periods Per Year
  // shows 365 so the caption reads in days.
  EXPECT_EQ(V(kTimePeriod), -182.5);
  EXPECT_EQ(V(kPeriodsPerYear), 365);
  EXPECT_EQ(host.periods.back().caption, "Time Period -182.50 Days");
  model.ToggleDelta();
  EXPECT_EQ(V(kTimePeriod), 6);
  EXPECT_EQ(V(kPeriodsPerYear), 12);
  EXPECT_EQ(host.periods.back().caption, "Time Period 6 Months");
}

}  // namespace
}  // namespace keldray
