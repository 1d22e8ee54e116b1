/*
 * Tests the bridge and sensitivity windows, and the target window's score bars, inside a real main
 * window built on a scripted host. The fixture creates the target and insight windows, takes the
 * two insight windows from the main window's registry and shows the whole model. Helpers drop the
 * View menu down to read whether an item is offered, pick chooser entries by their data, and scan
 * a grabbed chart for an exact colour. Each test enters values through the model, lets queued
 * refreshes run, and then reads the windows' figures, tables, labels and charts.
 */
#include "ui/app/insight_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "on_screen.h"
#include "scripted_host.h"
#include "files/model_file.h"
#include "support/example_models.h"
#include "support/temp_dir.h"
#include "ui/host/cell_box.h"
#include "ui/insight/bridge_window.h"
#include "ui/insight/insight_charts.h"
#include "ui/kit/score_bar.h"
#include "ui/insight/sensitivity_window.h"
#include "ui/chart/main_window.h"
#include "ui/targeting/target_window.h"

namespace keldray {
namespace {

class InsightWindowsTest : public ::testing::Test {
 protected:
  // A failed ASSERT here stops SetUp, and googletest then skips the test body.
  void SetUp() override {
    CreateTargetWindow(host, window);
    CreateInsightWindows(host, window);
    bridge = &window.Windows().Get<frmBridge>();
    sensitivity = &window.Windows().Get<frmSensitivity>();
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(sensitivity, nullptr);
    testing::ShowWholeModel(model(), window);
    ASSERT_TRUE(testing::ShowActive(window));
  }
  // Both insight windows are hidden at the end of every test, whatever it opened.
  void TearDown() override {
    bridge->hide();
    sensitivity->hide();
  }

  Model& model() { return host.model(); }
  static void Settle() {
    // Ten passes give refreshes that were queued by entries or chooser changes time to run before
    // anything is checked.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
  }
  // The View menu as it drops down.
  bool Offered(const char* item) {
    // Emitting aboutToShow has the window set each item's enabled state as it would for a real
    // drop-down; that state is then read.
    emit window.Menu(QStringLiteral("mnuView"))->aboutToShow();
    return window.Action(QString::fromLatin1(item))->isEnabled();
  }
  void Choose(QComboBox* chooser, int data) {
    // findData returns -1 when no entry has that data, and setCurrentIndex takes -1 as no
    // selection.
    chooser->setCurrentIndex(chooser->findData(data));
    Settle();
  }
  static bool Shows(QWidget* chart, QColor colour) {
    // The chart is rendered into an image and matched pixel by pixel, so only the exact colour
    // counts, not blended shades.
    const QImage image = chart->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == colour) return true;
      }
    }
    return false;
  }

  testing::ScriptedHost host;
  frmDuPont window{host};
  frmBridge* bridge = nullptr;
  frmSensitivity* sensitivity = nullptr;
};

// Fixed COGS raised to 140 moves EBIT from 150 to 110. That gives a single group contributing -40
// between the memory row and the screen row.
TEST_F(InsightWindowsTest, BridgeShowsTheMemoryAgainstTheModelAndFollowsEntries) {
  ASSERT_TRUE(model().EnterValue(kFixedCOGS, 140));
  ASSERT_TRUE(Offered("mnuViewBridge"));
  window.Action(QStringLiteral("mnuViewBridge"))->trigger();
  Settle();
  ASSERT_TRUE(bridge->isVisible());
  Choose(bridge->ResultChooser(), kEarningsBeforeInterestTax);

  ASSERT_EQ(bridge->Figures().groups.size(), 1u);
  EXPECT_DOUBLE_EQ(bridge->Figures().groups[0].contribution, -40);
  const auto* table = bridge->findChild<QTableWidget*>(QStringLiteral("grdBridge"));
  ASSERT_EQ(table->rowCount(), 3);
  const char* expected[3][2] = {
      {"Model in memory", "150"}, {"Cost of Goods & Services", "-40"}, {"Model on screen", "110"}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(table->item(r, 0)->text(), expected[r][0]);
    EXPECT_EQ(table->item(r, 1)->text(), expected[r][1]);
  }
  // Column 4 names the cell that moved within the group.
  EXPECT_EQ(table->item(1, 4)->text(), "Fixed COGS");
  const auto* chart = bridge->findChild<WaterfallChart*>(QStringLiteral("picWaterfall"));
  ASSERT_EQ(chart->Bars().size(), 3u);
  EXPECT_EQ(chart->Bars()[2].value, 110);

  // The next entry moves the model on screen; the memory is the model before it.
  ASSERT_TRUE(model().EnterValue(kFixedExpenses, 70));
  Settle();
  ASSERT_EQ(bridge->Figures().groups.size(), 1u);
  EXPECT_EQ(bridge->Figures().groups[0].name, "Expenses");
  EXPECT_DOUBLE_EQ(bridge->Figures().to - bridge->Figures().from, -20);

  // Delta shows the differences; the bridge still compares the two whole models.
  model().ToggleDelta();
  Settle();
  ASSERT_TRUE(Offered("mnuViewBridge"));
  ASSERT_EQ(bridge->Figures().groups.size(), 1u);
  // to stays at 90, the whole model's figure and not a difference.
  EXPECT_DOUBLE_EQ(bridge->Figures().to, 90);
  model().ToggleDelta();
}

// A run with fewer groups than the last must not leave the last run's figures in the rows it reuses.
TEST_F(InsightWindowsTest, BridgeTableKeepsNothingFromTheLastRun) {
  ASSERT_TRUE(model().EnterValue(kFixedCOGS, 140));
  window.Action(QStringLiteral("mnuViewBridge"))->trigger();
  Settle();
  Choose(bridge->ResultChooser(), kEarningsBeforeInterestTax);
  const auto* table = bridge->findChild<QTableWidget*>(QStringLiteral("grdBridge"));
  ASSERT_EQ(table->rowCount(), 3);

  model().SaveUndoPoint(true);  // the memory now holds the model on screen: nothing moved
  bridge->Refresh();
  ASSERT_TRUE(bridge->Figures().groups.empty());
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(1, 0)->text(), "Model on screen");
  for (int row = 0; row < table->rowCount(); ++row) {
    for (int column = 2; column < table->columnCount(); ++column) {
      const QTableWidgetItem* item = table->item(row, column);
      EXPECT_TRUE(!item || item->text().isEmpty()) << "row " << row << " column " << column << ": "
                                                   << item->text().toStdString();
    }
  }
}

// "Why did the return change since I opened the file?": with a model file the bridge starts from
// the file as saved, whatever the entries since; the memory answers only for the last entry; any
// other model file can be chosen. Each says in words what it compares, and when there is nothing
// to compare with the window is still offered and says why.
TEST_F(InsightWindowsTest, BridgeComparesWithTheSavedFileTheMemoryOrAnotherFile) {
  // PLAN.FIN holds the model as it stands (EBIT 150). OTHER.FIN holds it with Fixed COGS 120 (EBIT
  // 130), after which the cells are put back.
  testing::TempDir dir;
  const std::string plan = dir.File("PLAN.FIN"), other = dir.File("OTHER.FIN");
  testing::WriteFileBytes(plan, EncodeModelFile(model()));
  {
    CellTable kept = model().cells;
    model().cells[kFixedCOGS].Value = 120;
    ASSERT_EQ(Recalculate(model().cells), 0);
    testing::WriteFileBytes(other, EncodeModelFile(model()));
    model().cells = kept;
  }
  // A path, folder and file name make the bridge start from the saved file and name it in its
  // labels.
  model().ModelPath = plan;
  model().ModelFolder = dir.Path().string() + "/";
  model().ModelFileName = "PLAN.FIN";

  ASSERT_TRUE(Offered("mnuViewBridge"));  // nothing entered yet, nothing in memory
  window.Action(QStringLiteral("mnuViewBridge"))->trigger();
  Settle();
  ASSERT_TRUE(bridge->isVisible());
  Choose(bridge->ResultChooser(), kEarningsBeforeInterestTax);
  const auto* since = bridge->findChild<QLabel*>(QStringLiteral("lblSince"));
  const auto* summary = bridge->findChild<QLabel*>(QStringLiteral("lblSummary"));
  QComboBox* compare = bridge->CompareChooser();
  EXPECT_EQ(compare->currentText(), "The file as last saved");
  EXPECT_EQ(since->text(), "Since PLAN.FIN was saved");
  EXPECT_TRUE(bridge->Figures().groups.empty());
  EXPECT_EQ(summary->text(), "150 to 150");

  // EBIT now runs 150, then 110, then 90. From the saved file both groups show, while from the
  // memory (110) only Expenses does.
  ASSERT_TRUE(model().EnterValue(kFixedCOGS, 140));
  ASSERT_TRUE(model().EnterValue(kFixedExpenses, 70));
  Settle();
  const struct {
    const char* choice;
    const char* chosenFile;  // for "Another model file...", else null
    const char* since;
    const char* firstRow;
    double from;
    std::vector<std::string> groups;
  } cases[] = {
      {"The file as last saved", nullptr, "Since PLAN.FIN was saved", "PLAN.FIN as saved", 150,
       {"Cost of Goods & Services", "Expenses"}},
      {"The model in memory", nullptr, "Since the model in memory (the model before your last entry, or what Memory holds)",
       "Model in memory", 110, {"Expenses"}},
      {"Another model file...", "OTHER.FIN", "From OTHER.FIN to the model on screen", "OTHER.FIN", 130,
       {"Cost of Goods & Services", "Expenses"}},
  };
  const auto* table = bridge->findChild<QTableWidget*>(QStringLiteral("grdBridge"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    // The scripted host answers the file dialog with this queued path; the queue is empty again
    // once all cases have run.
    if (c.chosenFile) host.chosenFiles.push_back(dir.File(c.chosenFile));
    const int index = compare->findText(QString::fromLatin1(c.choice));
    ASSERT_GE(index, 0);
    compare->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, so the test emits it the way a user's choice
    // would.
    emit compare->activated(index);
    Settle();
    EXPECT_EQ(since->text().toStdString(), c.since);
    ASSERT_TRUE(bridge->Compared().possible) << bridge->Compared().why;
    EXPECT_DOUBLE_EQ(bridge->Figures().from, c.from);
    EXPECT_DOUBLE_EQ(bridge->Figures().to, 90);
    std::vector<std::string> groups;
    for (const BridgeGroup& g : bridge->Figures().groups) groups.push_back(g.name);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), c.firstRow);
  }
  EXPECT_TRUE(host.chosenFiles.empty());

  // No file and nothing in memory: the item is still offered, and the window says why.
  model().ModelPath.clear();
  // With no file and nothing in memory, the chooser falls back to the memory. The window explains
  // this in its summary rather than raising a message.
  model().UndoEnabled = model().RedoEnabled = model().MemoryLoaded = false;
  bridge->hide();
  ASSERT_TRUE(Offered("mnuViewBridge"));
  window.Action(QStringLiteral("mnuViewBridge"))->trigger();
  Settle();
  EXPECT_EQ(compare->currentText(), "The model in memory");
  EXPECT_FALSE(bridge->Compared().possible);
  EXPECT_TRUE(summary->text().startsWith("The memory is empty")) << summary->text().toStdString();
  EXPECT_EQ(table->rowCount(), 0);
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(InsightWindowsTest, BridgeChartFollowsTheColourScheme) {
  ASSERT_TRUE(model().EnterValue(kFixedCOGS, 140));  // EBIT falls
  window.Action(QStringLiteral("mnuViewBridge"))->trigger();
  Settle();
  Choose(bridge->ResultChooser(), kEarningsBeforeInterestTax);
  auto* chart = bridge->findChild<WaterfallChart*>(QStringLiteral("picWaterfall"));
  const struct {
    int scheme;
    QColor fall;
  } cases[] = {{1, QColor(255, 255, 128)}, {2, QColor(255, 255, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scheme);
    host.SetScheme(c.scheme);
    EXPECT_TRUE(Shows(chart, c.fall));
  }
  host.SetScheme(0);
  EXPECT_FALSE(Shows(chart, QColor(255, 255, 128)));
  EXPECT_FALSE(Shows(chart, QColor(255, 255, 0)));
  host.SetScheme(1);
}

TEST_F(InsightWindowsTest, SensitivityMeasuresWithoutTouchingTheModel) {
  // A baseline with no change flag and no undo point, so that any value entered during the
  // measurement would show.
  model().SaveUndoPoint(false);
  model().ModelChanged = false;
  const CellTable before = model().cells;
  ASSERT_TRUE(Offered("mnuViewSensitivity"));
  window.Action(QStringLiteral("mnuViewSensitivity"))->trigger();
  Settle();
  ASSERT_TRUE(sensitivity->isVisible());
  EXPECT_EQ(sensitivity->Figures().cell, kBusinessValue);
  EXPECT_FALSE(sensitivity->Figures().drivers.empty());

  Choose(sensitivity->ResultChooser(), kEarningsBeforeInterestTax);
  Choose(sensitivity->StepChooser(), 20);
  EXPECT_EQ(sensitivity->Figures().step, 20);
  ASSERT_FALSE(sensitivity->Figures().drivers.empty());
  const DriverSwing& top = sensitivity->Figures().drivers[0];
  EXPECT_EQ(top.cell, kVariableCOGSPct);  // 20 points of 1,000 revenue: the swing is 400
  EXPECT_NEAR(top.swing, 400, 1e-9);

  // Every cell value, the change flag and the undo state are unchanged, so the swings were found
  // without entering anything.
  for (int i = 1; i <= kCellCount; ++i) EXPECT_EQ(model().cells[i].Value, before[i].Value) << i;
  EXPECT_FALSE(model().ModelChanged);
  EXPECT_FALSE(model().UndoEnabled);
  EXPECT_TRUE(host.messages.empty());

  // Nothing can be typed in Delta Mode: no sensitivity either.
  model().ToggleDelta();
  EXPECT_FALSE(Offered("mnuViewSensitivity"));
  model().ToggleDelta();
}

// The window reads as the command line prints: each row names the driver, its value and the two
// values tried, a move stopped at a limit is marked and explained, and in Data Entry Mode the
// window says what is moved and what is held.
TEST_F(InsightWindowsTest, SensitivityRowsShowTheValuesTriedAndTheWindowSaysWhatIsHeld) {
  // A step of 10 would take 8.65 down to -1.35, so the move stops at the 0.00 limit and is marked;
  // the upward move reaches 18.65.
  model().cells[kInterestPct].Value = 8.65;
  ASSERT_EQ(Recalculate(model().cells), 0);
  window.Action(QStringLiteral("mnuViewSensitivity"))->trigger();
  Settle();
  Choose(sensitivity->ResultChooser(), kBusinessValue);
  Choose(sensitivity->StepChooser(), 10);
  const auto* summary = sensitivity->findChild<QLabel*>(QStringLiteral("lblSummary"));
  const std::vector<TornadoChart::Bar>& bars = sensitivity->Chart()->Bars();
  ASSERT_EQ(bars.size(), sensitivity->Figures().drivers.size());
  bool interestShown = false;
  for (size_t r = 0; r < bars.size(); ++r) {
    const DriverSwing& d = sensitivity->Figures().drivers[r];
    // Each bar's label and values, joined by a space, read exactly as DriverMoves describes the
    // same driver.
    EXPECT_EQ((bars[r].label + QStringLiteral(" ") + bars[r].values).toStdString(), DriverMoves(model(), d));
    interestShown |= bars[r].label == QStringLiteral("Interest %") &&
                     bars[r].values == QStringLiteral("8.65 \u2192 0.00 (limit) / 18.65");
  }
  EXPECT_TRUE(interestShown);
  EXPECT_TRUE(summary->text().contains(QStringLiteral("(limit)\u201d: a move stopped at the driver's limit")))
      << summary->text().toStdString();
  EXPECT_FALSE(summary->text().contains(QStringLiteral("Data Entry Mode")));

  // In Data Entry Mode a refresh sets dataEntryMode and adds kDataEntryModeNote to the summary.
  model().EnterDataEntryMode();
  sensitivity->Refresh();
  EXPECT_TRUE(sensitivity->Figures().dataEntryMode);
  EXPECT_TRUE(summary->text().contains(QString::fromUtf8(kDataEntryModeNote.data(), qsizetype(kDataEntryModeNote.size()))))
      << summary->text().toStdString();
}

TEST_F(InsightWindowsTest, DoubleClickOnADriverFocusesItsBoxInTheChart) {
  window.Action(QStringLiteral("mnuViewSensitivity"))->trigger();
  Settle();
  Choose(sensitivity->ResultChooser(), kReturnOnCapitalEmployedPct);
  const auto& drivers = sensitivity->Figures().drivers;
  int row = -1;
  // The row of Fixed Assets among the drivers for ROCE; -1 if it is not among them.
  for (size_t r = 0; r < drivers.size(); ++r) {
    if (drivers[r].cell == kFixedAssets) row = int(r);
  }
  ASSERT_GE(row, 0);
  CellBox* box = window.Box(model().cells[kFixedAssets].BoxFA);
  ASSERT_FALSE(box->isVisible());  // its panel is closed

  TornadoChart* chart = sensitivity->Chart();
  // A double-click at the row's centre opens the panel, shows the box, focuses it and makes Fixed
  // Assets the current cell.
  QTest::mouseDClick(chart, Qt::LeftButton, {}, chart->RowRect(row).center());
  Settle();
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(model().CurrentCell, kFixedAssets);
}

TEST_F(InsightWindowsTest, TornadoRowsGrowWithTheWindowsFont) {
  window.Action(QStringLiteral("mnuViewSensitivity"))->trigger();
  Settle();
  TornadoChart* chart = sensitivity->Chart();
  const int rows = int(chart->Bars().size());
  ASSERT_GT(rows, 1);
  // At design size each row is 18 pixels high. After the window grows by half, each row must fit
  // the larger text plus 4, and the first row starts at least text plus 8 down to leave room for
  // the key. The minimum height covers the last row, and RowAt maps each row's centre back to its
  // index.
  EXPECT_EQ(chart->RowRect(0).height(), 18);  // the design size

  sensitivity->resize(sensitivity->size() * 1.5);
  Settle();
  const int text = QFontMetrics(chart->font()).height();
  ASSERT_GT(text + 4, 18) << "the font did not grow with the window";
  const QRect last = chart->RowRect(rows - 1);
  EXPECT_GE(last.height(), text + 4);
  EXPECT_GE(chart->RowRect(0).top(), text + 8);  // room for the key above the rows
  EXPECT_GE(chart->minimumHeight(), last.bottom());
  EXPECT_EQ(chart->RowAt(last.center()), rows - 1);
  EXPECT_EQ(chart->RowAt(chart->RowRect(0).center()), 0);
}

TEST_F(InsightWindowsTest, TargetRowsShowTheirScoresAsBars) {
  // Typing 200 and Return into box 100 enters Target Mode.
  window.Box(100)->setFocus(Qt::TabFocusReason);
  Settle();
  QTest::keyClicks(window.Box(100), QStringLiteral("200"));
  QTest::keyClick(window.Box(100), Qt::Key_Return);
  Settle();
  ASSERT_TRUE(model().TargetMode);
  auto* target = window.findChild<frmTarget*>(QStringLiteral("frmTarget"));
  const TargetList& list = model().Target;
  ASSERT_GT(list.count, 3);
  for (int r = 0; r < list.count; ++r) {
    auto* description = target->findChild<QLineEdit*>(QStringLiteral("txtDes_%1").arg(r));
    auto* bar = description->findChild<ScoreBar*>();
    ASSERT_NE(bar, nullptr) << r;
    // Each description edit carries a score bar as wide as the edit, filled to its score (held
    // from index 1) over 999. The first row's fraction of 1 means its score is 999.
    EXPECT_DOUBLE_EQ(bar->Fraction(), list.scores[size_t(r + 1)] / 999) << r;
    EXPECT_EQ(bar->width(), description->width());
  }
  EXPECT_DOUBLE_EQ(target->findChild<QLineEdit*>(QStringLiteral("txtDes_0"))->findChild<ScoreBar*>()->Fraction(), 1);
}

}  // namespace
}  // namespace keldray
