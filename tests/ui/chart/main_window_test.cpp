/*
 * Drives the main chart window through a scripted host the way a person would: it moves the focus
 * into numbered cell boxes, clicks keys, and prepares and triggers menus, then checks the model's
 * cell values against the text the boxes show. Each test gets a fresh host and window from the
 * fixture. Messages the program raises are collected on the host instead of being shown, so tests
 * assert on their count, title and text. Tests that read menu items call PrepareMenu for that menu
 * first.
 */
#include "ui/chart/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "on_screen.h"
#include "scripted_host.h"
#include "support/example_models.h"
#include "support/temp_dir.h"
#include "solver/target_solver.h"
#include "ui/host/cell_box.h"
#include "ui/chart/chart_layout.h"
#include "ui/kit/panel.h"
#include "ui/kit/picture_button.h"
#include "ui/kit/twips.h"

namespace keldray {
namespace {

// Every test starts from the whole model on screen, with all groups visible and the window active,
// so focus and key clicks reach the boxes.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ToggleView flips the DuPont view, so ViewsOpenFromPanelsAndMenu calls it once more to return
    // to the headline figures only.
    testing::ShowWholeModel(model(), window);
    window.Views().ToggleView(kViewDuPont);  // every group in sight
    // Focus only lands in a box of an active window, and Enter's hasFocus check depends on it, so
    // a failure here stops the test before those checks run.
    ASSERT_TRUE(testing::ShowActive(window));
  }
  Model& model() { return host.model(); }
  // The index is the box's number, not a cell constant; a cell's box number is its BoxFA, as the
  // paste test uses.
  CellBox* Box(int index) { return window.Box(index); }
  // Puts the focus in a box, as a click or Tab would.
  CellBox* Enter(int index) {
    CellBox* box = Box(index);
    box->setFocus(Qt::TabFocusReason);
    // Lets the focus-in handling run, so the box's text is already selected for overtyping when
    // the caller types.
    QApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    return box;
  }
  // Leaves with Tab so the box's focus-out runs, which is where a typed figure is entered into the
  // model: before it, Fixed COGS still holds 100, and after it, 150.
  void Leave(CellBox* box) {
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
  }

  // Declared before the window because the window is built with it, and members are initialised in
  // declaration order.
  testing::ScriptedHost host;
  frmDuPont window{host};
};

TEST_F(MainWindowTest, TypingAnAmountUpdatesEveryDependentBox) {
  // Worked numbers: Cost of Goods & Services rises by 50 to 750, so Gross Profit falls from 300 to
  // 1,000 − 750 = 250, and EBIT shows 100.
  CellBox* fixedCogs = Enter(42);
  EXPECT_EQ(fixedCogs->selectedText(), "100");  // selected for overtyping
  QTest::keyClicks(fixedCogs, "150");
  Leave(fixedCogs);
  EXPECT_FALSE(fixedCogs->hasFocus());
  EXPECT_EQ(model().cells[kFixedCOGS].Value, 150);
  EXPECT_EQ(fixedCogs->text(), "150");
  EXPECT_EQ(Box(43)->text(), "750");   // Cost of Goods & Services
  EXPECT_EQ(Box(60)->text(), "250");   // Gross Profit
  EXPECT_EQ(Box(100)->text(), "100");  // EBIT
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  EXPECT_TRUE(window.Action("mnuEditUndo")->isEnabled());
}

TEST_F(MainWindowTest, KeystrokesOutsideTheRulesAreRefused) {
  CellBox* revenue = Enter(22);
  // Ten digits are typed and the tenth is refused, so a box holds at most nine.
  QTest::keyClicks(revenue, "1234567890");
  EXPECT_EQ(revenue->text(), "123456789");
  QTest::keyClick(revenue, Qt::Key_Home);
  QTest::keyClicks(revenue, "-,a");  // no sign for Revenue, no leading comma, no letters
  EXPECT_EQ(revenue->text(), "123456789");
  QTest::keyClick(revenue, Qt::Key_Escape);

  CellBox* percent = Enter(2);  // Variable COGS %
  QTest::keyClicks(percent, "12.345");
  // Only two decimal places are accepted, so the final 5 is dropped.
  EXPECT_EQ(percent->text(), "12.34");
}

TEST_F(MainWindowTest, EscEnterAndBlank) {
  CellBox* revenue = Enter(22);
  QTest::keyClicks(revenue, "5");
  // Escape throws the typed 5 away, restores the formatted figure and keeps the focus.
  QTest::keyClick(revenue, Qt::Key_Escape);
  EXPECT_EQ(revenue->text(), "1,000");
  EXPECT_TRUE(revenue->hasFocus());

  QTest::keyClicks(revenue, "1200");
  QTest::keyClick(revenue, Qt::Key_Return);  // enters and keeps the focus
  EXPECT_EQ(model().cells[kRevenue].Value, 1200);
  EXPECT_TRUE(revenue->hasFocus());
  EXPECT_EQ(revenue->selectedText(), "1,200");

  CellBox* sundry = Enter(82);  // zero: the placeholder gives way to the blank
  // On focus, the zero placeholder becomes eleven spaces.
  EXPECT_EQ(sundry->text(), QString(11, ' '));
  // Selected so the first key replaces it, but drawn as an empty box with a caret, not a bar.
  const QColor bar = QApplication::palette().color(QPalette::Highlight);
  const QImage blank = sundry->grab().toImage();
  int barPixels = 0;
  for (int y = 0; y < blank.height(); ++y) {
    // Counts pixels in the highlight colour; any such pixel would mean the selection is drawn as a
    // bar.
    for (int x = 0; x < blank.width(); ++x) barPixels += blank.pixelColor(x, y) == bar;
  }
  EXPECT_EQ(barPixels, 0);
  QTest::keyClick(sundry, Qt::Key_Return);  // a blank box enters nothing
  Leave(sundry);
  // A blank box leaves the value at zero, and focus-out shows the dotted placeholder again.
  EXPECT_EQ(sundry->text(), ". . . . . .");
  EXPECT_EQ(model().cells[kSundryIncome].Value, 0);

  CellBox* fixedCogs = Enter(42);
  QTest::keyClick(fixedCogs, Qt::Key_Backspace);  // cleared: enters 0
  Leave(fixedCogs);
  EXPECT_EQ(model().cells[kFixedCOGS].Value, 0);
  EXPECT_EQ(fixedCogs->text(), ". . . . . .");
}

TEST_F(MainWindowTest, ReadOnlyBoxesSayWhy) {
  // In data entry mode a calculated box refuses input: one message names the cell, and the shown
  // value stays 300.
  model().EnterDataEntryMode();
  CellBox* grossProfit = Enter(60);
  QTest::keyClicks(grossProfit, "5");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_EQ(host.LastText(), "You cannot input Gross Profit\nwhile in DATA ENTRY mode");
  EXPECT_EQ(grossProfit->text(), "300");

  model().LeaveDataEntryMode(false);
  model().SaveUndoPoint(true);
  model().ToggleDelta();
  CellBox* revenue = Enter(22);
  QTest::keyClicks(revenue, "5");
  // In Delta Mode every box refuses input, Revenue included.
  EXPECT_EQ(host.LastText(), "You cannot input any data while in Delta Mode");
}

TEST_F(MainWindowTest, MenusFollowTheModes) {
  // One row per mode: whether the Edit, Memory and Options menus and the Target item are enabled,
  // and whether the Data Entry and Delta buttons are visible.
  struct State {
    const char* what;
    bool edit, memory, options, target, dataEntryButton, deltaButton;
  };
  auto check = [this](const State& s) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(window.Menu("mnuEdit")->menuAction()->isEnabled(), s.edit);
    EXPECT_EQ(window.Menu("mnuMemory")->menuAction()->isEnabled(), s.memory);
    EXPECT_EQ(window.Menu("mnuOptions")->menuAction()->isEnabled(), s.options);
    EXPECT_EQ(window.Action("mnuViewTarget")->isEnabled(), s.target);
    EXPECT_EQ(window.Button(0)->isVisible(), s.dataEntryButton);
    EXPECT_EQ(window.Button(1)->isVisible(), s.deltaButton);
  };
  check({"plain", true, true, true, false, false, false});
  model().EnterDataEntryMode();
  check({"data entry", true, false, true, false, true, false});
  EXPECT_TRUE(window.Action("mnuEditDataEntry")->isChecked());
  model().LeaveDataEntryMode(false);
  model().SaveUndoPoint(true);
  model().ToggleDelta();
  check({"delta", false, true, false, false, false, true});
  window.PrepareMenu("mnuView");
  EXPECT_FALSE(window.Action("mnuViewAccounts")->isEnabled());
  EXPECT_FALSE(window.Action("mnuViewCriticalKeldray")->isEnabled());
  model().ToggleDelta();
  // Entering a figure into EBIT, a result cell, starts the mode the rows call target, in which
  // Edit and Memory are off and Target is on.
  model().EnterValue(kEarningsBeforeInterestTax, 200);
  check({"target", false, false, true, true, false, false});
  window.PrepareMenu("mnuOptions");
  EXPECT_FALSE(window.Action("mnuOptionsPeriod")->isEnabled());
  // Ending target mode with true returns every menu to its plain state.
  EndTargetMode(model(), true);
  check({"target cancelled", true, true, true, false, false, false});
}

TEST_F(MainWindowTest, ViewsOpenFromPanelsAndMenu) {
  window.Views().ToggleView(kViewDuPont);  // back to the headline figures only
  EXPECT_EQ(window.Action("mnuViewDuPont")->text(), "Du&Pont (All)");
  EXPECT_FALSE(window.PanelAt(9)->isVisible());
  // Clicking a panel opens its details and factors and leaves the panel drawn pressed.
  QTest::mouseClick(window.PanelAt(18), Qt::LeftButton);  // "COGS"
  EXPECT_TRUE(window.PanelAt(9)->isVisible());            // details
  EXPECT_TRUE(window.PanelAt(1)->isVisible());            // and factors
  EXPECT_TRUE(window.PanelAt(18)->Pressed());
  window.Action("mnuViewDetails")->trigger();
  EXPECT_TRUE(window.Action("mnuViewDetails")->isChecked());
  window.Action("mnuViewDuPont")->trigger();  // all
  // The item's text names what the next trigger does: "(All)" while the view is reduced and
  // "(Only)" once everything is shown.
  EXPECT_EQ(window.Action("mnuViewDuPont")->text(), "Du&Pont (Only)");
  EXPECT_TRUE(window.PanelAt(29)->isVisible());
}

TEST_F(MainWindowTest, FocusMovesThroughTheEndBoxes) {
  CellBox* cashFlow = Enter(128);  // the last result box
  QTest::keyClick(cashFlow, Qt::Key_Tab);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // Tab from the last result box skips the buttons between and wraps to box 55.
  EXPECT_TRUE(Box(55)->hasFocus());  // past "Left", the hidden buttons and "Right"
  QTest::keyClick(Box(55), Qt::Key_Backtab, Qt::ShiftModifier);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(Box(128)->hasFocus());

  // Up and PageDown move between boxes like Shift+Tab and Tab.
  QTest::keyClick(Box(128), Qt::Key_Up);  // previous box, as Shift+Tab
  QApplication::processEvents();
  EXPECT_TRUE(Box(127)->hasFocus());
  QTest::keyClick(Box(127), Qt::Key_PageDown);
  QApplication::processEvents();
  EXPECT_TRUE(Box(128)->hasFocus());
}

TEST_F(MainWindowTest, CopyAndPasteMeetTheFigureRules) {
  model().cells[kVariableExpensesPct].Value = 1234.56;
  model().ShowCell(kVariableExpensesPct);
  CellBox* percent = Enter(4);
  // The box shows thousands marks, but the copy at 402 puts the plain figure on the clipboard,
  // together with a private format for linking.
  EXPECT_EQ(percent->selectedText(), "1,234.56");
  host.handlers().Copy(percent);
  EXPECT_EQ(QApplication::clipboard()->text(), "1234.56");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("application/x-keldray-link"));
  model().cells[kVariableExpensesPct].Value = 10;
  model().ShowCell(kVariableExpensesPct);

  QApplication::clipboard()->setText("123");
  CellBox* fixedCogs = Enter(42);
  // Pasting enters the figure at once, before the focus leaves the box.
  host.handlers().Paste(fixedCogs);
  EXPECT_EQ(fixedCogs->text(), "123");
  EXPECT_EQ(model().cells[kFixedCOGS].Value, 123);
  Leave(fixedCogs);

  window.PrepareMenu("mnuEdit");
  EXPECT_TRUE(window.Action("mnuEditCopy")->isEnabled());  // the next box, its text selected
  EXPECT_TRUE(window.Action("mnuEditPaste")->isEnabled());

  model().EnterDataEntryMode();
  window.Button(0)->setFocus();
  QApplication::processEvents();
  window.PrepareMenu("mnuEdit");
  for (const char* item : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste"}) {
    // Cut, Copy and Paste act only on a text box, so with a button focused all three are off.
    EXPECT_FALSE(window.Action(item)->isEnabled()) << item;  // a button is no text box
  }
}

TEST_F(MainWindowTest, PasteEntersTheFigureThatWasCopiedOrRefusesIt) {
  // Guards the table: the sign cases need one cell that allows negatives and one that does not.
  ASSERT_LT(model().cells[kRevenuePriceIncreasePct].MinValue, 0);  // a box that takes a sign
  ASSERT_GE(model().cells[kRevenue].MinValue, 0);                  // one that does not
  struct Case {
    const char* what;
    int cell;
    const char* clipboard;
    double value;         // the cell's value afterwards
    const char* message;  // the start of the one message, or "" for none
  };
  const Case cases[] = {
      {"a figure with decimals in a whole-number box is rounded", kRevenue, "1234.56", 1235, ""},
      {"thousands marks and a line end as a spreadsheet copies", kRevenue, "1,500\r\n", 1500, ""},
      {"a currency sign", kRevenue, "$ 2,000", 2000, ""},
      {"brackets make it negative", kRevenuePriceIncreasePct, "(2.50)", -2.5, ""},
      {"a percentage", kRevenuePriceIncreasePct, "7.25%", 7.25, ""},
      {"a sign where none is allowed", kRevenue, "-5", 1000, "-5 is less than the minimum value of Revenue"},
      {"letters and digits", kRevenue, "12a3", 1000,
       "The clipboard holds \"12a3\", which is not one figure. Nothing was pasted."},
      {"two spreadsheet cells", kRevenue, "100\t200", 1000, "The clipboard holds \"100 200\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cells are reset before each case, so a refused paste must leave Revenue at 1000.
    model().EnterValue(kRevenuePriceIncreasePct, 0);
    model().EnterValue(kRevenue, 1000);
    host.messages.clear();
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    CellBox* box = Enter(model().cells[c.cell].BoxFA);
    host.handlers().Paste(box);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(model().cells[c.cell].Value, c.value);
    if (*c.message) {
      ASSERT_EQ(host.messages.size(), 1u);
      // rfind at position 0 tests that the message starts with the expected text.
      EXPECT_EQ(host.LastText().rfind(c.message, 0), 0u) << host.LastText();
    } else {
      EXPECT_TRUE(host.messages.empty()) << host.LastText();
      EXPECT_TRUE(model().UndoEnabled);  // an entry of its own, with its undo point
    }
    // Skips the shown-text check where the expected value is 0, whose box shows a placeholder
    // rather than a figure.
    if (c.value != 0) {
      EXPECT_EQ(box->text().toStdString(), model().FormatCellValue(c.value, c.cell));
    }
    Leave(box);
  }
}

TEST_F(MainWindowTest, ACalculatedBoxInDataEntryModeCopiesWithCtrlC) {
  model().EnterDataEntryMode();
  QApplication::processEvents();
  CellBox* ebit = Enter(100);
  host.messages.clear();
  QApplication::clipboard()->clear();
  // Although the box refuses typing in data entry mode, Ctrl+C copies without a message, and the
  // clipboard gets the unformatted value.
  QTest::keyClick(ebit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  ASSERT_NE(model().cells[kEarningsBeforeInterestTax].Value, 0);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::number(model().cells[kEarningsBeforeInterestTax].Value));
}

TEST_F(MainWindowTest, EveryBoxHasTheEditCommandsOnItsRightClickMenu) {
  QApplication::clipboard()->setText("250");
  CellBox* fixedCogs = Box(42);
  std::vector<std::pair<QString, bool>> shown;
  QWidget* focused = nullptr;
  // A zero-delay timer runs inside the popup's own event loop, so it can read the menu's items and
  // close it; sendEvent returns only after that.
  QTimer::singleShot(0, [&shown, &focused] {
    focused = QApplication::focusWidget();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    for (QAction* action : popup->actions()) shown.emplace_back(action->text(), action->isEnabled());
    popup->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), fixedCogs->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(fixedCogs, &event);
  EXPECT_EQ(focused, fixedCogs);  // the commands act on the box clicked
  // The offscreen platform hands neither the window nor the focus back after a popup.
  ASSERT_TRUE(testing::ShowActive(window));
  fixedCogs->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(fixedCogs->hasFocus());
  window.PrepareMenu("mnuEdit");
  // The right-click menu must list the same four commands as the Edit menu, each enabled exactly
  // when its Edit item is.
  const std::vector<std::pair<QString, bool>> edit = {
      {QStringLiteral("Cu&t"), window.Action("mnuEditCut")->isEnabled()},
      {QStringLiteral("&Copy"), window.Action("mnuEditCopy")->isEnabled()},
      {QStringLiteral("&Paste"), window.Action("mnuEditPaste")->isEnabled()},
      {QStringLiteral("Paste L&ink"), window.Action("mnuEditPasteLink")->isEnabled()}};
  EXPECT_EQ(shown, edit);
  EXPECT_TRUE(edit[2].second);
  EXPECT_TRUE(edit[3].second);  // a text on the clipboard may name a spreadsheet's cell
}

TEST_F(MainWindowTest, FileExportSpreadsheetWritesTheWorkbookThePersonNames) {
  testing::TempDir folder;
  // Queued as the scripted host's answer to the file dialog, so the save names this path.
  host.chosenFiles.push_back(folder.File("accounts.xlsx"));
  window.PrepareMenu("mnuFile");
  ASSERT_TRUE(window.Action("mnuFileExport")->isEnabled());
  window.Action("mnuFileSaveWorkbookAs")->trigger();
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  // Checks only the first two bytes, the zip signature.
  EXPECT_EQ(testing::ReadFileBytes(folder.File("accounts.xlsx")).substr(0, 2), "PK");  // a zip, as workbooks are
}

TEST_F(MainWindowTest, CaptionsFitTheirBoxesAtEverySize) {
  model().EnterDataEntryMode();  // the Data Entry button in sight
  const QSize design(Px(kChartWidth), Px(kChartHeight));
  // The space the window spends around the chart, added back so that the central widget gets
  // exactly the scaled design size.
  const QSize outer = window.size() - window.centralWidget()->size();
  for (double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    window.resize(outer + design * scale);
    QApplication::processEvents();
    ASSERT_EQ(window.centralWidget()->size(), design * scale);
    // Captions listed together share one size, even where one alone had to shrink to fit.
    for (const QSize odd : {design * scale, QSize(int(design.width() * scale * 1.13), int(design.height() * scale))}) {
      window.resize(outer + odd);
      QApplication::processEvents();
      QMap<int, QSet<qreal>> sizes;
      for (QLabel* label : window.centralWidget()->findChildren<QLabel*>()) {
        const QVariant group = label->property("captionGroup");
        if (group.isValid()) sizes[group.toInt()].insert(label->font().pointSizeF());
      }
      // At least four caption groups must be found, so a missing property cannot pass the check
      // vacuously.
      EXPECT_GE(sizes.size(), 4);
      for (const QSet<qreal>& group : sizes) EXPECT_EQ(group.size(), 1) << odd.width() << "x" << odd.height();
    }
    window.resize(outer + design * scale);
    QApplication::processEvents();
    int captions = 0;
    for (QLabel* label : window.centralWidget()->findChildren<QLabel*>()) {
      // Hidden, empty and dash-led labels are fillers, not captions, and are not measured.
      if (!label->isVisible() || label->text().isEmpty() || label->text().startsWith('-')) continue;  // fillers
      ++captions;
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
          << label->objectName().toStdString() << " " << label->text().toStdString();
    }
    EXPECT_GT(captions, 50);
    auto* dataEntry = static_cast<PictureButton*>(window.Button(0));
    ASSERT_TRUE(dataEntry->isVisible());
    // Its caption whole, its picture above it, both inside the button.
    EXPECT_LE(dataEntry->fontMetrics().horizontalAdvance("Data Entry "), dataEntry->CaptionRect().width());
    EXPECT_GE(dataEntry->PictureRect().height(), 16);
    EXPECT_LE(dataEntry->PictureRect().bottom(), dataEntry->CaptionRect().top());
    EXPECT_TRUE(dataEntry->rect().contains(dataEntry->PictureRect().united(dataEntry->CaptionRect())));
    // Fonts stay proportional where the caption fits.
    QLabel* revenue = nullptr;
    for (QLabel* label : window.PanelAt(19)->findChildren<QLabel*>()) {
      if (label->text() == "Revenue") revenue = label;
    }
    ASSERT_NE(revenue, nullptr);
    // Where nothing had to shrink, fonts scale exactly: 7.5 points at 1.0 and 15 points at 2.0.
    EXPECT_DOUBLE_EQ(revenue->font().pointSizeF(), 7.5 * scale);
  }
}

TEST_F(MainWindowTest, AMaximisedWindowGivesTheProfileItsRestoredPlaceAndTheState) {
  window.setGeometry(100, 80, 700, 520);
  QApplication::processEvents();
  const QRect normal = window.geometry();
  EXPECT_FALSE(window.Place().maximized);
  window.showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([this] { return window.isMaximized(); }, 5000));
  const WindowPlace place = window.Place();
  EXPECT_TRUE(place.maximized);
  // Place reports sizes in twips, kTwipsPerPixel times the pixel size of the restored geometry.
  EXPECT_EQ(place.width, normal.width() * kTwipsPerPixel);  // the size it is restored to, not the maximised one
  EXPECT_EQ(place.height, normal.height() * kTwipsPerPixel);
  // Restores the normal state so that later tests start unmaximised.
  window.showNormal();
}

}  // namespace
}  // namespace keldray
