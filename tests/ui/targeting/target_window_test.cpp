/*
 * Tests the Target window. Typing a new value into a chart box puts the model in target mode and
 * lists the candidate cells by score, strongest first. Each test acts through QTest clicks and
 * keys, or through direct calls such as ShowTargetHeader and PageTargetList. It then runs Settle()
 * so posted events take effect before the checks. The checks cover model values, the boxes found
 * by object name, the three gauges and the scroll bar. Every test starts from the fixture's state:
 * the whole example model on the chart and the main window in front.
 */
#include "ui/targeting/target_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "ui/kit/busy_window.h"
#include "solver/numeric.h"
#include "target_fixture.h"
#include "ui/host/cell_box.h"
#include "ui/kit/colour_table.h"

namespace keldray {
namespace {

// What one candidate row shows.
struct RowText {
  // Index into model().cells. ExpectRows requires the row's description box to show this cell's
  // TrimmedName with one leading space.
  int cell;
  // Text expected in the row's txtETR box.
  const char* score;
  // Text expected in txtCur, formatted as the cell shows it: two decimals for percentages,
  // thousands separators otherwise.
  const char* current;
  // Text expected in the txtCSF box, the one the person types a change into.
  const char* changeSoFar;
  // Text expected in txtSTG; clicking that box applies the whole remaining change to the cell.
  const char* stillToGo;
};

// Earnings Before Interest & Tax 150 -> 200 in the whole-model example, strongest first.
const std::vector<RowText> kEbitRows = {
    {kRevenuePriceIncreasePct, "999", "0.00", "0.00", "5.56"},
    {kVariableCOGS, "666", "600", "0", "-50"},
    {kVariableCOGSPct, "666", "60.00", "0.00", "-5.00"},
    {kRevenue, "333", "1,000", "0", "167"},
    {kRevenueVolumeIncreasePct, "333", "0.00", "0.00", "16.67"},
    {kFixedCOGS, "111", "100", "0", "-50"},
    {kVariableExpenses, "111", "100", "0", "-50"},
    {kVariableExpensesPct, "111", "10.00", "0.00", "-5.00"},
    {kFixedExpenses, "55", "50", "0", "-50"},
};
// Row positions within kEbitRows, used as the row number in box names; they must be kept in step
// with the order of that table.
constexpr int kRevenueRow = 3, kVariableCOGSPctRow = 2, kFixedCOGSRow = 5;

// Splits a 0xRRGGBB value: red from bit 16 up, green from bits 8 to 15, blue from the low byte.
// For example, 0x102030 gives (16, 32, 48).
QColor ToColor(Rgb rgb) { return QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// Adds the hour-glass window to the fixture, and the lookups of the target window's child widgets
// by object name.
class TargetWindowTest : public testing::TargetWindowFixture {
 protected:
  void SetUp() override {
    TargetWindowFixture::SetUp();
    // Looked up after the base SetUp has created the windows. The first test watches its
    // visibility while the candidate search runs.
    busy = &window.Windows().Get<frmHourGlass>();
    ASSERT_NE(busy, nullptr);
  }
  // Runs from the base SetUp with the model already on the chart, before ShowActive brings the
  // main window to the front.
  void Arrange() override { window.Views().ToggleView(kViewDuPont); }

  double V(int cell) { return model().cells[cell].Value; }
  // Boxes are named column_row, so "txtSTG", 3 finds txtSTG_3. findChild returns null when no such
  // name exists.
  QLineEdit* Box(const char* column, int row) {
    return target->findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(QString::fromLatin1(column)).arg(row));
  }
  CellBox* ChangeSoFar(int row) { return target->findChild<CellBox*>(QStringLiteral("txtCSF_%1").arg(row)); }
  // Header box 0 holds the target cell's name, 1 its starting value, 2 its current value and 3 the
  // wanted value, as the first two tests show.
  QString Header(int i) { return target->findChild<QLineEdit*>(QStringLiteral("txtFD_%1").arg(i))->text(); }
  // The three progress bars frmTGauge_0 to _2, in order.
  std::vector<int> Gauges() {
    std::vector<int> levels;
    for (int i = 0; i < 3; ++i) {
      levels.push_back(target->findChild<QProgressBar*>(QStringLiteral("frmTGauge_%1").arg(i))->value());
    }
    return levels;
  }
  // Button 0 accepts the changes, 1 cancels them and 2 restarts the list, as the cancel and
  // restart tests show.
  QPushButton* Button(int i) { return target->findChild<QPushButton*>(QStringLiteral("btnFD_%1").arg(i)); }
  QScrollBar* Bar() { return target->findChild<QScrollBar*>(QStringLiteral("vsbFD")); }
  QWidget* Panel(const char* name) { return target->findChild<QWidget*>(QString::fromLatin1(name)); }

  // Puts the focus in a box, types the text over its contents and enters it with the key.
  void TypeInto(QLineEdit* box, const QString& text, Qt::Key key = Qt::Key_Return) {
    // Focus comes first, then a Settle, so the box's focus handling is done before any key
    // arrives. A failed ASSERT here returns only from this helper, not from the test.
    box->setFocus(Qt::TabFocusReason);
    Settle();
    ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, key);
    Settle();
  }
  // The chart's box 100 is Earnings Before Interest & Tax, 150 in the example; entering 200 there
  // starts target mode.
  void StartEbitTarget() {
    TypeInto(window.Box(100), QStringLiteral("200"));
    ASSERT_TRUE(model().TargetMode);
    ASSERT_TRUE(target->isVisible());
  }
  // Row r of the window is compared with rows[r]; SCOPED_TRACE adds the cell's name to any
  // failure.
  void ExpectRows(const std::vector<RowText>& rows) {
    for (int r = 0; r < int(rows.size()); ++r) {
      const RowText& row = rows[size_t(r)];
      SCOPED_TRACE(model().cells[row.cell].TrimmedName());
      EXPECT_EQ(Box("txtDes", r)->text().toStdString(), " " + std::string(model().cells[row.cell].TrimmedName()));
      EXPECT_EQ(Box("txtETR", r)->text(), row.score);
      EXPECT_EQ(Box("txtCur", r)->text(), row.current);
      EXPECT_EQ(Box("txtCSF", r)->text(), row.changeSoFar);
      EXPECT_EQ(Box("txtSTG", r)->text(), row.stillToGo);
    }
  }

  frmHourGlass* busy = nullptr;
};

TEST_F(TargetWindowTest, TypingATargetListsTheCandidatesStrongestFirst) {
  // Each call of the host's busy-window hook records whether the hour glass is visible. The hook
  // is wrapped, so the host's own behaviour still runs.
  std::vector<bool> busyShown;
  const auto showBusy = host.onBusyWindow;
  host.onBusyWindow = [&](bool shown) {
    showBusy(shown);
    busyShown.push_back(busy->isVisible());
  };
  StartEbitTarget();
  EXPECT_EQ(busyShown, (std::vector<bool>{true, false}));  // up for the search, gone after it
  // "FD" is the target window's code on the host's screen stack.
  EXPECT_TRUE(host.screens().TopIs("FD"));
  EXPECT_TRUE(window.Action(QStringLiteral("mnuViewTarget"))->isEnabled());

  EXPECT_EQ(Header(0), "Earnings Before Interest & Tax");
  EXPECT_EQ(Header(1), "150");
  EXPECT_EQ(Header(2), "150");
  EXPECT_EQ(Header(3), "200");
  // At the start the current value equals the start, so only the first gauge is full.
  EXPECT_EQ(Gauges(), (std::vector<int>{100, 0, 0}));
  ExpectRows(kEbitRows);
  // Only the first nine of the kRowCount rows hold candidates; the rest stay hidden.
  for (int r = 0; r < frmTarget::kRowCount; ++r) {
    EXPECT_EQ(Box("txtSTG", r)->isVisible(), r < 9) << r;
    EXPECT_EQ(Box("txtCSF", r)->isVisible(), r < 9) << r;
  }
  EXPECT_EQ(Box("txtSTG", 0)->palette().color(QPalette::Text), ToColor(NewColor(model().ColourScheme, "L", 'T')));
  EXPECT_TRUE(Bar()->isVisible());
  // The maximum is the candidate count less the rows in sight: 9 - 5 = 4.
  EXPECT_EQ(Bar()->maximum(), 4);  // nine rows, five in sight

  // The first row is ready for typing.
  EXPECT_TRUE(ChangeSoFar(0)->hasFocus());
  // Focusing a row's change box makes that row's cell the model's current cell.
  EXPECT_EQ(model().CurrentCell, kRevenuePriceIncreasePct);
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(TargetWindowTest, StillToGoClickTakesTheWholeSolutionAndRefreshesEveryRow) {
  StartEbitTarget();
  // Revenue's still-to-go figure is 167. Applying it takes Revenue from 1,000 to 1,166.67, which
  // lifts EBIT from 150 to the target 200.
  QTest::mouseClick(Box("txtSTG", kRevenueRow), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(NearlyEqual(V(kEarningsBeforeInterestTax), 200));
  EXPECT_NEAR(V(kRevenue), 1166.6667, 0.0001);
  EXPECT_EQ(Header(2), "200");
  EXPECT_EQ(Gauges(), (std::vector<int>{100, 100, 0}));
  EXPECT_EQ(Box("txtCSF", kRevenueRow)->text(), "167");
  // At the target nothing is left to go on any row.
  for (int r = 0; r < int(kEbitRows.size()); ++r) {
    // A two-decimal cell shows zero as "0.00", any other cell as "0".
    const bool twoDecimals = model().cells[kEbitRows[size_t(r)].cell].Has(flags::TwoDecimals);
    EXPECT_EQ(Box("txtSTG", r)->text(), twoDecimals ? "0.00" : "0") << r;
  }
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(TargetWindowTest, TypedChangesMoveTheModelAndTheShownTotalReachesTheTarget) {
  StartEbitTarget();
  // Tab rather than Return leaves the box. Fixed COGS goes from 100 to 75, which lifts EBIT by 25
  // to 175: half the way from 150 to 200, so the middle gauge shows 50.
  TypeInto(ChangeSoFar(kFixedCOGSRow), QStringLiteral("-25"), Qt::Key_Tab);
  EXPECT_TRUE(NearlyEqual(V(kFixedCOGS), 75)) << V(kFixedCOGS);
  EXPECT_TRUE(NearlyEqual(V(kEarningsBeforeInterestTax), 175)) << V(kEarningsBeforeInterestTax);
  EXPECT_EQ(Header(2), "175");
  EXPECT_EQ(Gauges(), (std::vector<int>{100, 50, 0}));
  EXPECT_EQ(Box("txtCSF", kFixedCOGSRow)->text(), "-25");
  EXPECT_EQ(Box("txtSTG", kFixedCOGSRow)->text(), "-25");
  EXPECT_EQ(Box("txtSTG", kRevenueRow)->text(), "83");  // 1,083.33 now reaches 200
  EXPECT_EQ(Box("txtSTG", 8)->text(), "-25");           // Fixed Expenses

  // 83 is the total shown (0 so far, 83 to go): typing it reaches the target exactly, not 199.9.
  TypeInto(ChangeSoFar(kRevenueRow), QStringLiteral("83"));
  EXPECT_TRUE(NearlyEqual(V(kEarningsBeforeInterestTax), 200)) << V(kEarningsBeforeInterestTax);
  EXPECT_EQ(Box("txtCSF", kRevenueRow)->text(), "83");
  EXPECT_EQ(Box("txtSTG", kRevenueRow)->text(), "0");
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(TargetWindowTest, ChangeOutOfRangeIsRefusedAndTheBoxShowsThePreviousChange) {
  StartEbitTarget();
  CellBox* percent = ChangeSoFar(kVariableCOGSPctRow);
  // -2 on Variable COGS % takes it from 60 to 58 and adds 2% of 1,000 Revenue, so EBIT goes from
  // 150 to 170.
  TypeInto(percent, QStringLiteral("-2"));
  ASSERT_TRUE(NearlyEqual(V(kVariableCOGSPct), 58)) << V(kVariableCOGSPct);
  EXPECT_EQ(percent->text(), "-2.00");

  TypeInto(percent, QStringLiteral("150"));  // 210 % is above the cell's limit of 200 %
  ASSERT_EQ(host.messages.size(), 1u);
  // rfind with position 0 returning 0 means the message begins with this text.
  EXPECT_EQ(host.LastText().rfind("210.00 is greater than the maximum value of Variable COGS % which is 200.00", 0), 0u)
      << host.LastText();
  // The refused entry leaves the box with the earlier change, written as "-2" rather than "-2.00".
  EXPECT_EQ(percent->text(), "-2");
  EXPECT_TRUE(NearlyEqual(V(kVariableCOGSPct), 58)) << V(kVariableCOGSPct);
  EXPECT_TRUE(NearlyEqual(V(kEarningsBeforeInterestTax), 170)) << V(kEarningsBeforeInterestTax);
  EXPECT_TRUE(model().TargetMode);
}

TEST_F(TargetWindowTest, CancelPutsBackTheModelFromBeforeTheTargetAcceptKeepsTheChanges) {
  struct Case {
    int button;
    double ebit;
    const char* ebitText;
    const char* revenueText;
  };
  // Both cases run in one fixture. Cancel runs first and brings the model back to 150, so the
  // accept case can start the same target again. "1,167" is 1,166.67 shown without decimals.
  for (const Case c : {Case{1, 150, "150", "1,000"}, Case{0, 200, "200", "1,167"}}) {
    SCOPED_TRACE(Button(c.button)->text().toStdString());
    StartEbitTarget();
    QTest::mouseClick(Box("txtSTG", kRevenueRow), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(NearlyEqual(V(kEarningsBeforeInterestTax), 200));
    QTest::mouseClick(Button(c.button), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(model().TargetMode);
    EXPECT_FALSE(target->isVisible());
    EXPECT_TRUE(NearlyEqual(V(kEarningsBeforeInterestTax), c.ebit));
    EXPECT_EQ(window.Box(100)->text(), c.ebitText);
    // Chart box 22 is Revenue.
    EXPECT_EQ(window.Box(22)->text(), c.revenueText);
    EXPECT_TRUE(host.screens().TopIs("FA"));
    // Leaving target mode drops the target window from the screen stack, so only the chart ("FA")
    // is left.
    EXPECT_EQ(host.screens().Depth(), 1);
    EXPECT_FALSE(window.Action(QStringLiteral("mnuViewTarget"))->isEnabled());
    EXPECT_TRUE(window.Menu(QStringLiteral("mnuEdit"))->menuAction()->isEnabled());
  }
}

TEST_F(TargetWindowTest, RestartShowsNoChangeAndTheFirstSolutions) {
  StartEbitTarget();
  TypeInto(ChangeSoFar(kFixedCOGSRow), QStringLiteral("-25"), Qt::Key_Tab);
  QTest::mouseClick(Box("txtSTG", 0), Qt::LeftButton);
  Settle();
  ASSERT_NE(V(kRevenuePriceIncreasePct), 0);
  // Button 2 restarts: every change is undone, target mode stays on and the first list of
  // solutions is shown again.
  QTest::mouseClick(Button(2), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(model().TargetMode);
  EXPECT_EQ(V(kEarningsBeforeInterestTax), 150);
  EXPECT_EQ(V(kFixedCOGS), 100);
  EXPECT_EQ(Header(2), "150");
  ExpectRows(kEbitRows);
  EXPECT_TRUE(ChangeSoFar(0)->hasFocus());
}

// Each case writes the start (SavedValue), current and wanted values straight into the model and
// redraws only the header. In "overshoot by half" the move from 100 to 250 is 150% of the 100
// needed: the second gauge is full and the third shows the 50% beyond the target.
TEST_F(TargetWindowTest, GaugesShowTheWayFromTheStartToTheTarget) {
  struct Case {
    const char* what;
    double start, current, wanted;
    std::vector<int> gauges;
  };
  const Case cases[] = {
      {"target equal to the start", 100, 100, 100.000005, {100, 100, 0}},
      {"overshoot by half", 100, 250, 200, {100, 100, 50}},
      {"the wrong way", 100, 40, 200, {40, 0, 0}},
      {"beyond the wrong end", 100, -20, 200, {0, 0, 0}},
      {"a target below the start", 200, 150, 100, {100, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model().Target.cell = kEarningsBeforeInterestTax;
    model().Target.value = c.wanted;
    model().cells[kEarningsBeforeInterestTax].SavedValue = c.start;
    model().cells[kEarningsBeforeInterestTax].Value = c.current;
    target->ShowTargetHeader();
    EXPECT_EQ(Gauges(), c.gauges);
  }
}

// Twelve made-up candidates, five rows in sight: the bar's maximum is 12 - 5 = 7 and a page is 4
// rows. The row pitch is read as row 1's y, which takes row 0 to sit at 0.
TEST_F(TargetWindowTest, PageKeysMoveAPageOfRowsAndShortListsHaveNoScrollBar) {
  ShowMadeUpList(12);
  ASSERT_TRUE(target->isVisible());
  EXPECT_TRUE(Bar()->isVisible());
  EXPECT_EQ(Bar()->minimum(), 0);
  EXPECT_EQ(Bar()->maximum(), 7);
  EXPECT_EQ(Bar()->pageStep(), 4);
  const int pitch = ChangeSoFar(1)->y();
  const int listWidth = Panel("pnlWindow")->width();
  ASSERT_TRUE(ChangeSoFar(0)->hasFocus());

  QTest::keyClick(ChangeSoFar(0), Qt::Key_PageDown);
  Settle();
  EXPECT_TRUE(ChangeSoFar(4)->hasFocus());
  EXPECT_EQ(Bar()->value(), 4);
  EXPECT_EQ(Panel("pnlDetail")->y(), -4 * pitch);  // rows 4 to 8 in sight
  // Target.cells is indexed from 1, so row 4 is Target.cells[5].
  EXPECT_EQ(model().CurrentCell, model().Target.cells[5]);
  QTest::keyClick(ChangeSoFar(4), Qt::Key_Down);
  Settle();
  EXPECT_TRUE(ChangeSoFar(5)->hasFocus());
  QTest::keyClick(ChangeSoFar(5), Qt::Key_PageUp);
  Settle();
  EXPECT_TRUE(ChangeSoFar(0)->hasFocus());
  EXPECT_EQ(Panel("pnlDetail")->y(), 0);

  // A click on a column that only shows beeps and hands the focus to the row's change box.
  QTest::mouseClick(Box("txtDes", 2), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(ChangeSoFar(2)->hasFocus());

  // Five candidates all fit, so the bar hides and the list panel is expected to narrow by the
  // bar's width. With nothing to page, PageDown leaves the focus on row 0.
  ShowMadeUpList(5);
  EXPECT_FALSE(Bar()->isVisible());
  EXPECT_EQ(Panel("pnlWindow")->width(), listWidth - Bar()->width());
  QTest::keyClick(ChangeSoFar(0), Qt::Key_PageDown);
  Settle();
  EXPECT_TRUE(ChangeSoFar(0)->hasFocus());
}

TEST_F(TargetWindowTest, TabRunsFromTheLastRowThroughTheButtonsBackToTheFirstRow) {
  StartEbitTarget();
  auto tab = [](Qt::Key key) {
    // Backtab is sent with Shift held, the way the keyboard produces it. The lambda returns
    // whatever widget holds the focus afterwards.
    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    Settle();
    return QApplication::focusWidget();
  };
  // Row 8 is the last of the nine candidate rows.
  ChangeSoFar(8)->setFocus(Qt::TabFocusReason);
  Settle();
  EXPECT_EQ(tab(Qt::Key_Tab), Button(2));  // past the end box "L"
  EXPECT_EQ(tab(Qt::Key_Tab), Button(1));
  EXPECT_EQ(tab(Qt::Key_Tab), Button(0));
  EXPECT_EQ(tab(Qt::Key_Tab), ChangeSoFar(0));  // past "R"; the hidden rows are skipped
  EXPECT_EQ(tab(Qt::Key_Backtab), Button(0));
  EXPECT_EQ(tab(Qt::Key_Backtab), Button(1));
  EXPECT_EQ(tab(Qt::Key_Backtab), Button(2));
  EXPECT_EQ(tab(Qt::Key_Backtab), ChangeSoFar(8));
}

TEST_F(TargetWindowTest, PartialCandidatesStandOutInTheirStillToGoFigure) {
  // Gross Profit % of 99 cannot be reached by any input within its bounds, so the candidates can
  // reach the target only in part.
  model().EnterValue(kGrossProfitPct, 99);  // out of reach of every input within its bounds
  Settle();
  ASSERT_TRUE(target->isVisible());
  int fixedCogs = -1;
  for (int r = 0; r < model().Target.count; ++r) {
    // Target.cells is indexed from 1, so row r holds Target.cells[r + 1].
    if (model().Target.cells[size_t(r + 1)] == kFixedCOGS) fixedCogs = r;
  }
  ASSERT_GE(fixedCogs, 0);
  // Scheme 1 is already in force when the list is shown; switching to 0 checks that the open list
  // recolours itself.
  for (const int scheme : {1, 0}) {  // the starting scheme, then one chosen with the list on screen
    SCOPED_TRACE(scheme);
    host.SetScheme(scheme);
    Settle();
    const QPalette palette = Box("txtSTG", fixedCogs)->palette();
    // A partial candidate's still-to-go box gets the scheme's 'F' text and 'B' background, while
    // its current box keeps the usual 'T' text.
    EXPECT_EQ(palette.color(QPalette::Text), ToColor(NewColor(scheme, "L", 'F')));
    EXPECT_EQ(palette.color(QPalette::Base), ToColor(NewColor(scheme, "L", 'B')));
    EXPECT_EQ(Box("txtCur", fixedCogs)->palette().color(QPalette::Text), ToColor(NewColor(scheme, "L", 'T')));
  }
}

TEST_F(TargetWindowTest, CloseRequestHidesTheWindowAndViewTargetBringsItBack) {
  StartEbitTarget();
  TypeInto(ChangeSoFar(kFixedCOGSRow), QStringLiteral("-25"), Qt::Key_Tab);
  // A close request only hides the window. Target mode and the typed change survive, and the chart
  // comes back to the top of the screen stack.
  target->close();
  Settle();
  EXPECT_FALSE(target->isVisible());
  EXPECT_TRUE(model().TargetMode);
  EXPECT_TRUE(host.screens().TopIs("FA"));
  EXPECT_TRUE(window.isVisible());

  window.Action(QStringLiteral("mnuViewTarget"))->trigger();
  Settle();
  EXPECT_TRUE(target->isVisible());
  EXPECT_TRUE(host.screens().TopIs("FD"));
  EXPECT_EQ(Box("txtCSF", kFixedCOGSRow)->text(), "-25");  // the list as it was left
  EXPECT_EQ(Header(2), "175");
}

TEST_F(TargetWindowTest, PageTargetListLaysOutPagesOfFifteenRowsAndRestoresTheWindow) {
  // Forty candidates give pages of 15, 15 and 10 rows.
  ShowMadeUpList(40);
  const int windowHeight = target->height();
  const int listHeight = Panel("pnlWindow")->height();
  const int listWidth = Panel("pnlWindow")->width();
  const int pitch = ChangeSoFar(1)->y();
  ASSERT_TRUE(Bar()->isVisible());

  struct Page {
    int first, next, rows;
  };
  for (const Page page : {Page{0, 15, 15}, Page{15, 30, 15}, Page{30, -1, 10}}) {
    SCOPED_TRACE(page.first);
    // PageTargetList returns the first row of the next page, or -1 after the last page. For each
    // page it sizes the list to rows × pitch + 1, with no scroll bar, and grows or shrinks the
    // window by the same amount.
    EXPECT_EQ(target->PageTargetList(page.first), page.next);
    EXPECT_EQ(Panel("pnlWindow")->height(), page.rows * pitch + 1);
    EXPECT_EQ(Panel("pnlDetail")->y(), -page.first * pitch);
    EXPECT_EQ(target->height(), Panel("pnlWindow")->height() + windowHeight - listHeight);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_EQ(Panel("pnlWindow")->width(), listWidth - Bar()->width());
  }
  // Passing -1 puts back the window's own height, width, scroll position and scroll bar.
  EXPECT_EQ(target->PageTargetList(-1), -1);
  EXPECT_EQ(target->height(), windowHeight);
  EXPECT_EQ(Panel("pnlWindow")->height(), listHeight);
  EXPECT_EQ(Panel("pnlWindow")->width(), listWidth);
  EXPECT_EQ(Panel("pnlDetail")->y(), 0);
  EXPECT_TRUE(Bar()->isVisible());
  EXPECT_EQ(Bar()->value(), 0);
}

}  // namespace
}  // namespace keldray
