/*
 * Tests TimePeriodAcceptable on typed and converted lengths, and ApplyTimePeriod on the
 * whole-model example. A choice pairs a length with periods per year, and in these cases 1, 12, 52
 * and 365 stand for years, months, weeks and days. Applying a choice sets the length, the periods
 * per year and the days, recalculates every figure and leaves Undo on. Choosing the period the
 * model already has must change nothing, including the saved memory.
 */
#include "model/time_period.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

TEST(TimePeriodTest, WhichPeriodsMayBeEntered) {
  testing::RecordingHost host;
  Model model(host);
  // Worked: 25 years is 25 × 365 = 9,125 days and passes, while 26 years is 9,490 days and fails,
  // so the day limit lies between the two. 1.48 weeks typed passes although it is 10.36 days.
  const struct {
    const char* name;
    TimePeriodChoice choice;
    bool typed;  // whole days are asked of a typed length only
    bool acceptable;
  } cases[] = {
      {"25 years is 9,125 days", {25, 1}, true, true},
      {"26 years is too many days", {26, 1}, true, false},
      {"9,999 weeks is too many days", {9999, 52}, true, false},
      {"9,999 days", {9999, 365}, true, false},
      {"9,125 days", {9125, 365}, true, true},
      {"no length", {0, 12}, true, false},
      {"half a day is no day", {0.5, 365}, false, false},
      {"10.4 days typed", {10.4, 365}, true, false},
      {"10.4 days converted", {10.4, 365}, false, true},
      {"1.48 weeks typed", {1.48, 52}, true, true},
      {"an unknown unit has no days", {6, 4}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimePeriodAcceptable(model.cells, c.choice, c.typed), c.acceptable);
  }
}

TEST(TimePeriodTest, EnteringAPeriodRecalculatesAndCanBeUndone) {
  testing::RecordingHost host;
  Model model(host);
  testing::LoadWholeModelExample(model);  // one year

  // Worked: 6 months is 6 × 365 / 12 = 182.5 days; a month in days, 30.416…, is rounded to 30 and
  // 30.5 up to 31; 13 weeks is 13 × 7 = 91.
  const struct {
    const char* name;
    TimePeriodChoice choice;
    double length, days;
  } cases[] = {
      {"6 months", {6, 12}, 6, 182.5},
      {"a month converted to days is entered as 30", {365.0 / 12, 365}, 30, 30},
      {"half a day more goes up", {30.5, 365}, 31, 31},
      {"13 weeks", {13, 52}, 13, 91},
  };
  // The cases are applied one after another to the same model, so each undo point holds the
  // previous case's period.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ApplyTimePeriod(model, c.choice));
    EXPECT_EQ(model.cells[kTimePeriod].Value, c.length);
    EXPECT_EQ(model.cells[kPeriodsPerYear].Value, c.choice.periodsPerYear);
    EXPECT_DOUBLE_EQ(model.cells[kDays].Value, c.days);
    // Every figure is worked out for the new period: another pass changes nothing.
    CellTable again = model.cells;
    // A further pass on a copy must return success and change nothing.
    ASSERT_EQ(Recalculate(again), 0);
    for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(again[cell].Value, model.cells[cell].Value) << cell;
    EXPECT_TRUE(model.UndoEnabled);
    EXPECT_TRUE(model.ModelChanged);
  }
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  EXPECT_EQ(host.pointers.back(), Pointer::Normal);

  // Undo goes back one case, to 31 days, and not to the example's year.
  model.SwapWithSaved(false);  // Undo: back to 31 days
  EXPECT_EQ(model.cells[kTimePeriod].Value, 31);
  EXPECT_EQ(model.cells[kPeriodsPerYear].Value, 365);
  EXPECT_EQ(model.cells[kDays].Value, 31);
}

// A dialog closed on the period the model has leaves the model alone: the memory keeps what it
// held, Undo stays as it was and there is nothing to save.
TEST(TimePeriodTest, ThePeriodTheModelHasEntersNothing) {
  // The third choice, 30 × 12 / 365 × 365 / 12, need not be exactly 30 in floating point, yet it
  // still counts as the model's period. A 30.4-day length is kept as it stands.
  const struct {
    const char* name;
    TimePeriodChoice start, chosen;
  } cases[] = {
      {"1 year", {1, 1}, {1, 1}},
      {"30 days", {30, 365}, {30, 365}},
      {"30 days from a month and back", {30, 365}, {30.0 * 12 / 365 * 365 / 12, 365}},
      {"a length in days with a fraction, kept", {30.4, 365}, {30.4, 365}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RecordingHost host;
    Model model(host);
    testing::LoadWholeModelExample(model);
    model.cells[kTimePeriod].Value = c.start.length;
    model.cells[kPeriodsPerYear].Value = c.start.periodsPerYear;
    // Worked: days are length × 365 / periods per year, so 30 days gives 30 and 1 year gives 365.
    model.cells[kDays].Value = c.start.length * 365 / c.start.periodsPerYear;
    ASSERT_EQ(Recalculate(model.cells), 0);
    ASSERT_TRUE(model.EnterValue(kFixedCOGS, 140));  // the memory holds the model before this
    const CellTable before = model.cells;
    // Cleared after the entry, so the check sees only what ApplyTimePeriod does.
    model.ModelChanged = false;

    EXPECT_TRUE(ApplyTimePeriod(model, c.chosen));
    EXPECT_FALSE(model.ModelChanged);
    for (int cell = 1; cell <= kCellCount; ++cell) {
      EXPECT_EQ(model.cells[cell].Value, before[cell].Value) << cell;
      // SavedValue is checked too: choosing the same period must not save an undo point.
      EXPECT_EQ(model.cells[cell].SavedValue, before[cell].SavedValue) << cell;
    }
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
  }
}

}  // namespace
}  // namespace keldray
