/*
 * Tests the view windows opened from the main window's menu actions: Accounts, Critical Keldrays,
 * Funding and Time Period. SetUp creates them on a scripted host, loads the whole example model
 * onto the chart and brings the main window to the front. The tests type and click through QTest
 * and then settle posted events. They check model cells, the chart and view boxes, focus, palettes
 * and the host's screen stack. The stack codes are FA for the chart, FB Accounts, FC Critical
 * Keldrays and FG Funding. The host's messages list collects any message box that would have been
 * shown.
 */
#include "ui/views/view_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "on_screen.h"
#include "scripted_host.h"
#include "support/example_models.h"
#include "ui/host/cell_box.h"
#include "ui/chart/main_window.h"
#include "ui/kit/twips.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"
#include "ui/views/funding_window.h"
#include "ui/views/time_period_window.h"
#include "ui/views/view_layouts.h"

namespace keldray {
namespace {

// Fixture in which each test gets its own host, main window and view windows.
class ViewWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The windows must exist before ShowWholeModel draws the model on the chart.
    CreateViewWindows(host, window);
    testing::ShowWholeModel(model(), window);
    ASSERT_TRUE(testing::ShowActive(window));
  }

  Model& model() { return host.model(); }
  // Each accessor returns the one instance held by the main window's window list.
  frmAccounts* accounts() { return &window.Windows().Get<frmAccounts>(); }
  frmCritical* critical() { return &window.Windows().Get<frmCritical>(); }
  frmFunding* funding() { return &window.Windows().Get<frmFunding>(); }
  frmTimePeriod* period() { return &window.Windows().Get<frmTimePeriod>(); }

  // Lets the focus moves that the handlers post run.
  static void Settle() {
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
  }
  // Triggers the menu action and waits until the expected window is active. A failed wait returns
  // only from this helper.
  void Open(const char* command, QWidget* expected) {
    window.Action(QString::fromLatin1(command))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(expected)) << command;
    Settle();
  }
  // Returns the box so calls chain as Type(Enter(box), text). Once it has the focus, the box's
  // text is selected, so typing replaces it.
  static CellBox* Enter(CellBox* box) {
    box->setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    return box;
  }
  // Tab leaves the box, which enters the typed text into the model.
  static void Type(CellBox* box, const char* text) {
    QTest::keyClicks(box, QString::fromLatin1(text));
    QTest::keyClick(box, Qt::Key_Tab);
    Settle();
  }
  // Reads the lblTimePeriod caption of any window that has one, such as the chart's central widget
  // or Accounts.
  static std::string Caption(QWidget* window) {
    return window->findChild<QLabel*>(QStringLiteral("lblTimePeriod"))->text().toStdString();
  }

  testing::ScriptedHost host;
  frmDuPont window{host};
};

TEST_F(ViewWindowsTest, AccountsEntryUpdatesTheChart) {
  Open("mnuViewAccounts", accounts());
  EXPECT_TRUE(host.screens().TopIs("FB"));
  // Accounts box 2 is Revenue, 4 Fixed COGS, 5 Cost of Goods & Services and 6 Gross Profit.
  EXPECT_EQ(accounts()->Box(2)->text(), "1,000");  // Revenue
  CellBox* fixedCogs = Enter(accounts()->Box(4));
  EXPECT_EQ(fixedCogs->selectedText(), "100");
  // Fixed COGS 100 → 150 raises Cost of Goods & Services from 600 + 100 to 750, and lowers Gross
  // Profit from 1,000 to 250.
  Type(fixedCogs, "150");
  EXPECT_EQ(model().cells[kFixedCOGS].Value, 150);
  EXPECT_EQ(window.Box(42)->text(), "150");      // the chart's Fixed COGS
  EXPECT_EQ(window.Box(43)->text(), "750");      // and Cost of Goods & Services
  EXPECT_EQ(accounts()->Box(5)->text(), "750");  // both views show the same cells
  EXPECT_EQ(accounts()->Box(6)->text(), "250");  // Gross Profit
  EXPECT_TRUE(accounts()->Box(5)->hasFocus());   // Tab went on down the column
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(ViewWindowsTest, NpatStandsBetweenTaxAndExtraordinaryItems) {
  Open("mnuViewAccounts", accounts());
  CellBox* tax = Enter(accounts()->Box(13));
  QTest::keyClick(tax, Qt::Key_Tab);
  Settle();
  // Box 40 is Net Profit After Tax. It comes between Tax (13) and Extraordinary Items (14) in the
  // tab order, though not in the box numbering.
  EXPECT_TRUE(accounts()->Box(40)->hasFocus());
  EXPECT_EQ(model().CurrentCell, kNetProfitAfterTax);
  QTest::keyClick(accounts()->Box(40), Qt::Key_Down);  // Down is Tab
  Settle();
  EXPECT_TRUE(accounts()->Box(14)->hasFocus());
  EXPECT_EQ(model().CurrentCell, kExtraordinaryItems);

  // Expected tab positions. A cell with no box on Accounts (Variable COGS %) and the invalid cells
  // 0 and -1 all give -1.
  const std::pair<int, int> positions[] = {{kRevenue, 1},
                                           {kTax, 12},
                                           {kNetProfitAfterTax, 13},
                                           {kExtraordinaryItems, 14},
                                           {kTotalFundingClosing, 39},
                                           {kVariableCOGSPct, -1},
                                           {0, -1},
                                           {-1, -1}};
  for (const auto& [cell, position] : positions) EXPECT_EQ(accounts()->BoxTabIndex(cell), position) << cell;
}

TEST_F(ViewWindowsTest, AccountsSkipsBoxesClosedToTypingInDataEntryMode) {
  model().EnterDataEntryMode();
  // In Data Entry Mode, opening Accounts first puts up Funding, and OK there moves on to Accounts.
  Open("mnuViewAccounts", funding());
  QTest::mouseClick(funding()->Button(0), Qt::LeftButton);  // "&OK"
  ASSERT_TRUE(QTest::qWaitForWindowActive(accounts()));
  CellBox* fixedCogs = Enter(accounts()->Box(4));
  // Tab from Fixed COGS skips boxes 5 and 6, and Backtab from 7 skips them on the way back.
  QTest::keyClick(fixedCogs, Qt::Key_Tab);
  Settle();
  // Cost of Goods & Services and Gross Profit are calculated in this mode.
  EXPECT_TRUE(accounts()->Box(7)->hasFocus());
  QTest::keyClick(accounts()->Box(7), Qt::Key_Backtab, Qt::ShiftModifier);
  Settle();
  EXPECT_TRUE(accounts()->Box(4)->hasFocus());

  QTest::mouseClick(accounts()->Button(0), Qt::LeftButton);  // the keyboard: leave the mode
  Settle();
  EXPECT_FALSE(model().DataEntryMode);
  EXPECT_FALSE(accounts()->Button(0)->isVisible());
  // Leaving the mode hides the keyboard button on Accounts and on the chart alike.
  EXPECT_FALSE(window.Button(0)->isVisible());
  EXPECT_TRUE(accounts()->Box(4)->hasFocus());  // back in the box the person was in
}

TEST_F(ViewWindowsTest, DataEntryModeAsksForTheOpeningFundingFirst) {
  enum Leave { kOk, kBack, kClose };
  const struct {
    const char* name;
    Leave leave;
    bool accountsStay;
  } cases[] = {{"OK", kOk, true}, {"Back", kBack, false}, {"close request", kClose, false}};
  model().EnterDataEntryMode();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen stack is reset each round so the depth checks count only this case's windows.
    host.screens().Reset();
    Open("mnuViewAccounts", funding());
    EXPECT_TRUE(accounts()->isVisible());
    EXPECT_TRUE(accounts()->Button(0)->isVisible());  // the keyboard button of Data Entry Mode
    EXPECT_TRUE(funding()->isModal());
    // Funding belongs to Accounts, so it stands on top of it rather than of the chart.
    EXPECT_EQ(funding()->windowHandle()->transientParent(), accounts()->windowHandle());
    EXPECT_TRUE(host.screens().TopIs("FG"));
    EXPECT_TRUE(funding()->Box(0)->hasFocus());  // Net Debt Opening
    EXPECT_EQ(model().CurrentCell, kNetDebtOpening);

    QTest::keyClicks(funding()->Box(0), "50");
    switch (c.leave) {
      case kOk:
        QTest::mouseClick(funding()->Button(0), Qt::LeftButton);
        break;
      case kBack:
        QTest::mouseClick(funding()->Button(1), Qt::LeftButton);
        break;
      case kClose:
        // Return enters the 50 before the close request, so all three cases enter it.
        QTest::keyClick(funding()->Box(0), Qt::Key_Return);
        funding()->windowHandle()->close();
        break;
    }
    Settle();
    EXPECT_FALSE(funding()->isVisible());
    EXPECT_EQ(model().cells[kNetDebtOpening].Value, 50);  // entered box by box, kept either way
    EXPECT_EQ(accounts()->isVisible(), c.accountsStay);
    // Only OK keeps Accounts; Back and a close request leave the chart alone on the stack.
    EXPECT_EQ(host.screens().Top(), c.accountsStay ? "FB" : "FA");
    EXPECT_EQ(host.screens().Depth(), c.accountsStay ? 2 : 1);
    EXPECT_TRUE(window.isVisible());
    // Hidden so the next case opens Accounts afresh and Funding comes up again.
    accounts()->hide();
  }
}

TEST_F(ViewWindowsTest, AccountsGoBackToTheChart) {
  Open("mnuViewAccounts", accounts());
  // Accounts button 1 is "&OK" and leaves the window; the chart alone stays on the stack.
  QTest::mouseClick(accounts()->Button(1), Qt::LeftButton);  // "&OK"
  EXPECT_FALSE(accounts()->isVisible());
  EXPECT_EQ(host.screens().Depth(), 1);

  Open("mnuViewAccounts", accounts());
  accounts()->windowHandle()->close();  // a close request: the window only hides
  Settle();
  EXPECT_FALSE(accounts()->isVisible());
  EXPECT_EQ(host.screens().Depth(), 1);
  EXPECT_EQ(accounts()->Box(2)->text(), "1,000");  // still loaded and kept current
  model().EnterValue(kRevenue, 1100);
  EXPECT_EQ(accounts()->Box(2)->text(), "1,100");
}

TEST_F(ViewWindowsTest, CriticalKeldraysEntryBackSolvesLikeTheChart) {
  // A second model, with Revenue entered straight into the model, gives the values the Critical
  // Keldrays entry must reproduce.
  testing::ScriptedHost chartHost;
  Model& chart = chartHost.model();
  testing::LoadWholeModelExample(chart);
  chart.EnterValue(kRevenue, 1200);

  Open("mnuViewCriticalKeldray", critical());
  EXPECT_TRUE(host.screens().TopIs("FC"));
  Type(Enter(critical()->Box(4)), "1200");  // Revenue
  // Cells are numbered from 1 to kCellCount.
  for (int cell = 1; cell <= kCellCount; ++cell) {
    EXPECT_EQ(model().cells[cell].Value, chart.cells[cell].Value) << model().cells[cell].TrimmedName();
  }
  EXPECT_EQ(window.Box(22)->text(), "1,200");
  // Critical box 6 and chart box 100 both show EBIT.
  EXPECT_EQ(critical()->Box(6)->text(), window.Box(100)->text());  // EBIT in both
  EXPECT_TRUE(host.messages.empty()) << host.LastText();

  QTest::mouseClick(critical()->Button(1), Qt::LeftButton);  // "&OK"
  EXPECT_FALSE(critical()->isVisible());
  EXPECT_EQ(host.screens().Depth(), 1);
}

TEST_F(ViewWindowsTest, AKeyInAccountsOrCriticalKeldraysEndsTargetMode) {
  for (const char* command : {"mnuViewAccounts", "mnuViewCriticalKeldray"}) {
    SCOPED_TRACE(command);
    // Entering 200 in EBIT, 150 in the example, starts target mode; each round sets it again after
    // the last round ended it.
    model().EnterValue(kEarningsBeforeInterestTax, 200);  // a target
    ASSERT_TRUE(model().TargetMode);
    // Both windows are CellViews, so one loop body drives either through Window() and BoxForCell.
    CellView* view = std::string_view(command) == "mnuViewAccounts" ? static_cast<CellView*>(accounts())
                                                                    : static_cast<CellView*>(critical());
    Open(command, view->Window());
    CellBox* revenue = Enter(view->BoxForCell(kRevenue));
    QTest::keyClicks(revenue, "9");
    EXPECT_FALSE(model().TargetMode);
    // Ending target mode on a keystroke puts back the model from before the target, so EBIT
    // returns to 150.
    EXPECT_EQ(model().cells[kEarningsBeforeInterestTax].Value, 150);  // back to before the target
    // Escape is pressed before the window is hidden, so the round ends with no half-typed Revenue
    // entry left in the box.
    QTest::keyClick(revenue, Qt::Key_Escape);
    view->Window()->hide();
  }
}

TEST_F(ViewWindowsTest, ColoursComeFromTheScheme) {
  host.SetScheme(1);  // Default
  // Each case names a control by object name, a palette role and the colour expected under scheme
  // 1.
  const QColor white(255, 255, 255), black(0, 0, 0), blue(0, 0, 255), grey(192, 192, 192), pale(208, 232, 240);
  const struct {
    QWidget* window;
    const char* control;
    QPalette::ColorRole role;
    QColor colour;
  } cases[] = {
      {accounts(), "txtFB_2", QPalette::Base, white},        {accounts(), "txtFB_2", QPalette::Text, black},
      {accounts(), "lblFB_2", QPalette::Window, white},      {accounts(), "lblFB_2", QPalette::WindowText, black},
      {accounts(), "lblTimePeriod", QPalette::Window, grey}, {accounts(), "lblTimePeriod", QPalette::WindowText, blue},
      {critical(), "SSPFC_0", QPalette::Window, pale},       {critical(), "txtFC_0", QPalette::Base, pale},
      {critical(), "lblFC_0", QPalette::WindowText, blue},   {critical(), "cmdFC_1", QPalette::Button, grey},
      {funding(), "SSPFG_0", QPalette::Window, white},       {funding(), "lblFG_4", QPalette::Window, grey},
      {period(), "optFTP_0", QPalette::Window, white},
  };
  for (const auto& c : cases) {
    auto* control = c.window->findChild<QWidget*>(QString::fromLatin1(c.control));
    ASSERT_TRUE(control) << c.control;
    EXPECT_EQ(control->palette().color(c.role), c.colour) << c.control << " role " << int(c.role);
  }
  EXPECT_EQ(accounts()->palette().color(QPalette::Window), white);
  EXPECT_EQ(funding()->palette().color(QPalette::Window), grey);
}

// The first pixel row, within area of the picture, with dark ink on it: the top of the capitals and
// figures of a line of text.
int InkTop(const QImage& picture, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(picture.pixel(x, y)) < 100) return y;
    }
  }
  return -1;
}

TEST_F(ViewWindowsTest, CriticalKeldraysLabelsStandOnTheLineOfTheirFigures) {
  // The argument is the one LeaveDataEntryMode takes; the test calls it before opening Critical
  // Keldrays.
  model().LeaveDataEntryMode(false);
  Open("mnuViewCriticalKeldray", critical());
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    // The window is drawn at its normal size and at twice that size; the allowed mismatch grows
    // with the scale.
    critical()->resize(Px(kCriticalWidth) * scale, Px(kCriticalHeight) * scale);
    Settle();
    // The focus moves to a button so that no box draws a selection that would be read as ink.
    critical()->Button(1)->setFocus();  // no selection drawn in a box
    Settle();
    const QImage picture = critical()->grab().toImage();
    int rows = 0;
    for (QLabel* label : critical()->findChildren<QLabel*>()) {
      if (!label->objectName().startsWith("lblFC_")) continue;
      // "lblFC_" is six characters, so label lblFC_N pairs with Box(N).
      CellBox* box = critical()->Box(label->objectName().mid(6).toInt());
      ASSERT_NE(box, nullptr);
      const QRect labelArea(label->mapTo(critical(), QPoint(0, 0)), label->size());
      const QRect boxArea(box->mapTo(critical(), QPoint(0, 0)), box->size());
      const int labelTop = InkTop(picture, labelArea), figureTop = InkTop(picture, boxArea);
      ASSERT_GE(labelTop, 0) << label->text().toStdString();
      ASSERT_GE(figureTop, 0) << label->text().toStdString();
      EXPECT_NEAR(labelTop, figureTop, scale) << label->text().toStdString();
      ++rows;
    }
    // Each of the two sizes must pair 16 labels with their boxes.
    EXPECT_EQ(rows, 16);
  }
}

TEST_F(ViewWindowsTest, EnterPressesTheFocusedButton) {
  const struct {
    const char* name;
    int button;
    const char* typed;
    double length;  // what the dialog leaves in Time Period
  } cases[] = {{"OK", 0, "2", 2}, {"Cancel", 1, "3", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open("mnuOptionsPeriod", period());
    Type(Enter(period()->Box(0)), c.typed);
    QPushButton* button = period()->Button(c.button);
    button->setFocus(Qt::TabFocusReason);
    Settle();
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(period()->isVisible());
    EXPECT_EQ(model().cells[kTimePeriod].Value, c.length);
  }
}

// The Time Period dialog, step by step: a unit chosen or a length typed, then what the box shows
// and whether "&OK" is enabled. The model starts at 1 Year.
struct PeriodStep {
  // Unit index of the radio button to click, or -1 to type instead.
  int unit;           // 0 Days, 1 Weeks, 2 Months, 3 Years; -1 to type instead
  const char* typed;  // typed into the box and left with Tab
  // Text the length box must show after the step.
  const char* shown;
  // Whether "&OK" must be enabled after the step.
  bool ok;
};
struct PeriodCase {
  const char* name;
  std::vector<PeriodStep> steps;
};

TEST_F(ViewWindowsTest, TimePeriodKeepsTheSpanAndTheLimits) {
  // The model starts at 1 Year. In the first case, Months shows 12.00; 3 typed in Months is 13.00
  // in Weeks and 3.00 again in Months. A fractional day count, or 9999 Weeks or Days, disables
  // "&OK".
  const PeriodCase cases[] = {
      {"3 Months are 13 Weeks",
       {{2, "", "12.00", true}, {-1, "3", "3.00", true}, {1, "", "13.00", true}, {2, "", "3.00", true}}},
      {"a fraction of a day", {{0, "", "365.00", true}, {-1, "10.4", "10.40", false}, {1, "", "1.48", true}}},
      {"9999 Weeks", {{1, "", "52.00", true}, {-1, "9999", "9,999.00", false}}},
      {"9999 Days", {{0, "", "365.00", true}, {-1, "9999", "9,999.00", false}}},
      {"25 Years", {{-1, "25", "25.00", true}}},
      {"1 Year is 365 Days", {{0, "", "365.00", true}}},
      {"1 Month shows as 30 Days", {{2, "", "12.00", true}, {-1, "1", "1.00", true}, {0, "", "30.00", true}}},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open("mnuOptionsPeriod", period());
    EXPECT_TRUE(period()->isModal());
    // Every case starts from the model's period, since the previous case left with "&Cancel".
    EXPECT_EQ(period()->Box(0)->text(), "1.00");
    EXPECT_TRUE(period()->Unit(3)->isChecked());
    for (const PeriodStep& step : c.steps) {
      if (step.unit >= 0) {
        QTest::mouseClick(period()->Unit(step.unit), Qt::LeftButton);
      } else {
        Type(Enter(period()->Box(0)), step.typed);
      }
      Settle();
      EXPECT_EQ(period()->Box(0)->text().toStdString(), step.shown) << step.unit << " " << step.typed;
      EXPECT_EQ(period()->Button(0)->isEnabled(), step.ok) << step.unit << " " << step.typed;
    }
    EXPECT_EQ(model().cells[kTimePeriod].Value, 1);          // nothing entered before "&OK"
    QTest::mouseClick(period()->Button(1), Qt::LeftButton);  // "&Cancel"
    EXPECT_FALSE(period()->isVisible());
    EXPECT_EQ(model().cells[kTimePeriod].Value, 1);
    EXPECT_EQ(model().cells[kPeriodsPerYear].Value, 1);
    // The chart's caption is unchanged, as nothing was entered.
    EXPECT_EQ(Caption(window.centralWidget()), "Time Period 1 Year");
  }
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(ViewWindowsTest, TimePeriodOkEntersThePendingPeriod) {
  const struct {
    const char* name;
    int unit;
    const char* typed;
    int convertTo;  // -1: none
    double length, periodsPerYear, days;
    const char* caption;
  } cases[] = {
      {"25 Years", 3, "25", -1, 25, 1, 9125, "Time Period 25 Years"},
      {"1 Month in Days", 2, "1", 0, 30, 365, 30, "Time Period 30 Days"},
      {"3 Months in Weeks", 2, "3", 1, 13, 52, 91, "Time Period 13 Weeks"},
  };
  // Accounts is opened first, so it is on top of the screen stack and must come back after the
  // dialog.
  Open("mnuViewAccounts", accounts());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open("mnuOptionsPeriod", period());
    QTest::mouseClick(period()->Unit(c.unit), Qt::LeftButton);
    Type(Enter(period()->Box(0)), c.typed);
    if (c.convertTo >= 0) QTest::mouseClick(period()->Unit(c.convertTo), Qt::LeftButton);
    QTest::mouseClick(period()->Button(0), Qt::LeftButton);  // "&OK"
    Settle();
    EXPECT_FALSE(period()->isVisible());
    EXPECT_EQ(model().cells[kTimePeriod].Value, c.length);
    EXPECT_EQ(model().cells[kPeriodsPerYear].Value, c.periodsPerYear);
    EXPECT_DOUBLE_EQ(model().cells[kDays].Value, c.days);
    EXPECT_EQ(Caption(window.centralWidget()), c.caption);
    EXPECT_EQ(Caption(accounts()), c.caption);
    EXPECT_TRUE(accounts()->isVisible());  // the window on top of the screen stack is back
  }
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

// Opening the dialog and leaving it, by either button, with the period the model has: nothing is
// entered, so the memory still holds the model before the last entry and nothing needs saving.
TEST_F(ViewWindowsTest, TimePeriodLeftWithoutAChangeEntersNothing) {
  // The entry gives the model a previous state, so a needless entry from the dialog would show in
  // SavedValue.
  ASSERT_TRUE(model().EnterValue(kFixedCOGS, 140));
  const CellTable before = model().cells;
  const struct {
    const char* name;
    int button;
    int unit;  // clicked and clicked back; -1 for none
  } cases[] = {{"OK", 0, -1}, {"Cancel", 1, -1}, {"OK after a look at Months", 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared each round so that only this round's dialog could set it.
    model().ModelChanged = false;
    Open("mnuOptionsPeriod", period());
    if (c.unit >= 0) {
      QTest::mouseClick(period()->Unit(c.unit), Qt::LeftButton);
      QTest::mouseClick(period()->Unit(3), Qt::LeftButton);  // back to Years
    }
    QTest::mouseClick(period()->Button(c.button), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(period()->isVisible());
    EXPECT_FALSE(model().ModelChanged);
    for (int cell = 1; cell <= kCellCount; ++cell) {
      EXPECT_EQ(model().cells[cell].SavedValue, before[cell].SavedValue) << cell;
      EXPECT_EQ(model().cells[cell].Value, before[cell].Value) << cell;
    }
  }
}

TEST_F(ViewWindowsTest, TabFromTheLengthBoxReachesOkOnceTheLengthIsValid) {
  // With Days chosen, 10.4 disables "&OK", so Tab from the box cannot reach it. Retyping 10
  // enables the button in time for the Tab to land on it.
  Open("mnuOptionsPeriod", period());
  QTest::mouseClick(period()->Unit(0), Qt::LeftButton);  // Days
  Type(Enter(period()->Box(0)), "10.4");
  ASSERT_FALSE(period()->Button(0)->isEnabled());
  Type(Enter(period()->Box(0)), "10");  // "&OK" was disabled when Tab was pressed
  EXPECT_TRUE(period()->Button(0)->isEnabled());
  EXPECT_TRUE(period()->Button(0)->hasFocus());
  QTest::mouseClick(period()->Button(0), Qt::LeftButton);
  // The length 10 in Days is entered as 10 days.
  EXPECT_EQ(model().cells[kDays].Value, 10);
}

}  // namespace
}  // namespace keldray
