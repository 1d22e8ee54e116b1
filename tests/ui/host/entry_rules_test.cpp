/*
 * Tests the entry rules, screen stack and chart views through their public calls, with no window
 * shown. AcceptCharacter is driven by a case table: each keystroke is checked against the cell's
 * text and selection under one of two allowance sets. The stack test checks the bounded history
 * that always keeps "FA" at its base. The chart tests run ChartViews against a recording surface,
 * so each expectation can compare the views' own state with what they pushed out to the surface.
 */
#include "ui/host/entry_rules.h"

#include <gtest/gtest.h>

#include "ui/chart/chart_views.h"
#include "ui/kit/screen_stack.h"

namespace keldray {
namespace {

// One keystroke: the text already in the cell, the selection the key would replace, the key
// itself, and whether AcceptCharacter should take it.
struct CharacterCase {
  const char* what;
  bool dayCount;  // a two-decimal cell without sign; otherwise a whole-number amount
  const char* text;
  int selStart, selLength;
  char c;
  bool accepted;
};

TEST(EntryRulesTest, CharacterRule) {
  const Allowances whole{true, 9, 0};         // an amount: nine digits, a sign, no decimals
  const Allowances twoDecimals{false, 3, 2};  // a day count: 999.99, no sign
  // Group commas do not count toward the digit limit ("123,456,789" is already full), and
  // replacing a selection frees the room the selected characters held.
  const CharacterCase cases[] = {
      {"ninth digit", false, "12345678", 8, 0, '9', true},
      {"tenth digit", false, "123456789", 9, 0, '1', false},
      {"tenth digit with groups", false, "123,456,789", 11, 0, '1', false},
      {"digit replacing a selection", false, "123456789", 0, 9, '5', true},
      {"second decimal", true, "12.3", 4, 0, '4', true},
      {"third decimal", true, "12.34", 5, 0, '5', false},
      {"point in a whole-number cell", false, "12", 2, 0, '.', false},
      {"point in a two-decimal cell", true, "12", 2, 0, '.', true},
      {"second point", true, "1.2", 3, 0, '.', false},
      {"point right after a group mark", true, "1,2", 3, 0, '.', false},
      {"minus first", false, "", 0, 0, '-', true},
      {"minus where no sign is allowed", true, "", 0, 0, '-', false},
      {"minus later", false, "12", 2, 0, '-', false},
      {"second minus", false, "-12", 0, 0, '-', false},
      {"digit before a minus", false, "-12", 0, 0, '1', false},
      {"comma after three digits", false, "1234", 1, 0, ',', true},
      {"comma at the start", false, "1234", 0, 0, ',', false},
      {"comma right after another", false, "1,234", 2, 0, ',', false},
      {"comma after a minus", false, "-1234", 1, 0, ',', false},
      {"comma in the fraction", true, "12.3", 4, 0, ',', false},
      {"letter", false, "12", 2, 0, 'a', false},
      {"bracket", false, "", 0, 0, '(', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // dayCount picks the allowance set, so one table covers both kinds of cell.
    EXPECT_EQ(AcceptCharacter(c.text, c.selStart, c.selLength, c.c, c.dayCount ? twoDecimals : whole), c.accepted);
  }
}

TEST(EntryRulesTest, TypedValueAndEntryText) {
  // Group commas are dropped when reading, and an all-blank entry reads as zero, while a lone
  // minus sign gives no value at all.
  EXPECT_EQ(TypedValue("1,234.5"), 1234.5);
  EXPECT_EQ(TypedValue("           "), 0);
  EXPECT_EQ(TypedValue("-"), std::nullopt);
  // EntryText rounds to the requested places (1234.5 with none gives "1,235") and writes zero as a
  // dotted placeholder rather than a figure.
  EXPECT_EQ(EntryText(1234.5, 2), "1,234.50");
  EXPECT_EQ(EntryText(1234.5, 0), "1,235");
  EXPECT_EQ(EntryText(0, 2), ". . . . . .");
  // Only digits left of the point are counted: 999999999.99 gives 9, and -0.5 gives 0.
  EXPECT_EQ(IntegerDigits(999999999.99), 9);
  EXPECT_EQ(IntegerDigits(-0.5), 0);
}

TEST(ScreenStackTest, FaStaysAtTheBottom) {
  ScreenStack stack;
  EXPECT_EQ(stack.Top(), "FA");
  stack.Push("FB");
  // The comparison ignores case, so "fb" matches "FB" and the depth stays at two.
  stack.Push("fb");  // already on top
  EXPECT_EQ(stack.Depth(), 2);
  for (const char* code : {"FC", "FD", "FG", "FH", "FTP", "FB", "FC", "FD", "FG"}) stack.Push(code);
  // The depth is capped at nine, with "FA" counted, even though more codes than that were pushed.
  EXPECT_EQ(stack.Depth(), 9);
  EXPECT_EQ(stack.Top(), "FG");
  stack.Push("FH");  // the eleventh: the oldest above "FA" goes
  EXPECT_EQ(stack.Depth(), 9);
  EXPECT_EQ(stack.Top(), "FH");
  // Reset leaves only the base entry.
  stack.Reset();
  EXPECT_EQ(stack.Top(), "FA");
  EXPECT_EQ(stack.Depth(), 1);
}

// Records every call ChartViews makes on its surface. The caption starts at "Du&Pont (All)", and
// accepted counts AcceptRevenueIncrease calls.
class RecordingSurface : public ChartSurface {
 public:
  std::map<int, bool> visible, pressed, checked;
  std::string caption = "Du&Pont (All)";
  int accepted = 0;
  void SetPanelVisible(int panel, bool v) override { visible[panel] = v; }
  void SetPanelPressed(int panel, bool p) override { pressed[panel] = p; }
  void SetViewChecked(int view, bool c) override { checked[view] = c; }
  void SetDuPontCaption(std::string_view c) override { caption = c; }
  void AcceptRevenueIncrease() override { ++accepted; }
};

// Checking the Factors view alone does not open COGS. Clicking headline panel 18 shows detail
// panel 9, opens the COGS view and presses the button, but does not check the Details view.
TEST(ChartViewsTest, HeadlinePanelOpensItsDetailsAndFactors) {
  RecordingSurface surface;
  ChartViews views(surface);
  views.ToggleView(kViewFactors);
  EXPECT_TRUE(surface.checked[kViewFactors]);
  EXPECT_FALSE(views.IsOpen(kViewCogs));  // its detail panel is still hidden
  views.ClickPanel(18);                   // "COGS"
  EXPECT_TRUE(views.PanelVisible(9));
  EXPECT_TRUE(views.IsOpen(kViewCogs));
  EXPECT_TRUE(surface.pressed[18]);
  EXPECT_FALSE(views.Checked(kViewDetails));
  EXPECT_EQ(views.DuPontCaption(), "Du&Pont (All)");
}

// With all four views on, the caption turns to "(Only)". Toggling Du Pont then turns them all off,
// hides their panels and releases their buttons, and accepts the revenue increase once; panel 15
// stays shown.
TEST(ChartViewsTest, DuPontCaptionFollowsTheFourViews) {
  RecordingSurface surface;
  ChartViews views(surface);
  views.ToggleView(kViewDetails);
  views.ToggleView(kViewFactors);
  EXPECT_EQ(views.DuPontCaption(), "Du&Pont (All)");
  views.ToggleView(kViewResults);
  views.ToggleView(kViewFunding);
  EXPECT_EQ(surface.caption, "Du&Pont (Only)");
  EXPECT_TRUE(views.IsOpen(kViewDuPont));

  // "Du&Pont (Only)" closes everything.
  views.ToggleView(kViewDuPont);
  EXPECT_EQ(surface.caption, "Du&Pont (All)");
  for (int view : {kViewDetails, kViewFactors, kViewResults, kViewFunding}) EXPECT_FALSE(surface.checked[view]);
  for (int panel : {1, 8, 9, 13, 14, 17, 29, 30}) EXPECT_FALSE(views.PanelVisible(panel)) << panel;
  for (int panel : {18, 19, 21, 22, 23, 24, 26, 31, 32, 33}) EXPECT_FALSE(surface.pressed[panel]) << panel;
  EXPECT_EQ(surface.accepted, 1);       // the revenue factors were hidden
  EXPECT_TRUE(views.PanelVisible(15));  // always shown
}

// Closing Factors also closes the Revenue view that panel 19 had opened. FindViewToggle returns
// the button panel for a view (33 for Funding), or -1 for a view without one.
TEST(ChartViewsTest, ClosingFactorsClosesTheHeadlineViewsItTouched) {
  RecordingSurface surface;
  ChartViews views(surface);
  views.ClickPanel(19);  // "Revenue": its factors
  EXPECT_TRUE(views.IsOpen(kViewRevenue));
  views.ToggleView(kViewFactors);  // opens all factor panels
  views.ToggleView(kViewFactors);  // and closes them again
  EXPECT_FALSE(views.IsOpen(kViewRevenue));
  EXPECT_FALSE(surface.pressed[19]);
  EXPECT_EQ(surface.accepted, 1);
  EXPECT_EQ(views.FindViewToggle(kViewFunding), 33);
  EXPECT_EQ(views.FindViewToggle(3), -1);
}

}  // namespace
}  // namespace keldray
