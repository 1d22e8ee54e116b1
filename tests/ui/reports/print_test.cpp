#include "ui/reports/print_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "reports/pdf_pages.h"
#include "scripted_host.h"
#include "support/example_models.h"
#include "support/temp_dir.h"
#include "ui/cell_box.h"
#include "ui/main_window.h"
#include "ui/reports/colour_table.h"
#include "ui/target_window.h"
#include "ui/views/view_windows.h"

namespace keldray {
namespace {

using Reports = std::array<bool, kReportCount>;
constexpr Reports kDuPontOnly{true, false, false, false};
constexpr Reports kCriticalOnly{false, false, true, false};
constexpr Reports kTargetingOnly{false, false, false, true};

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTargetWindow(host, window);
    CreateViewWindows(host, window);
    dialog = CreatePrintDialog(host, window);
    testing::LoadWholeModelExample(model());
    model().ShowAllCells();
    window.ShowModes();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  Model& model() { return host.model(); }
  frmTarget* target() { return window.findChild<frmTarget*>(QStringLiteral("frmTarget")); }
  QWidget* view(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }
  template <class Control = QWidget>
  Control* control(QWidget* parent, const QString& name) {
    return parent->findChild<Control*>(name);
  }
  QCheckBox* check(int report) { return control<QCheckBox>(dialog, QStringLiteral("chkFE_%1").arg(report)); }
  QPushButton* command(int n) { return control<QPushButton>(dialog, QStringLiteral("Command3D%1").arg(n)); }

  static void Settle() {
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
  }

  // A target list of count candidates, made up for the window alone.
  void ShowTargetList(int count) {
    model().SaveUndoPoint(true);
    CellTable& cells = model().cells;
    for (int i = 1; i <= kCellCount; ++i) cells[i].EntryValue = cells[i].BaseValue = cells[i].Value;
    TargetList& list = model().Target;
    list.cell = kEarningsBeforeInterestTax;
    list.value = 200;
    list.count = count;
    for (int k = 1, cell = 1; k <= count; cell = cell % kCellCount + 1) {
      if (!cells[cell].Has(flags::Variable)) continue;
      list.cells[size_t(k)] = cell;
      list.scores[size_t(k)] = 1000 - k;
      ++k;
    }
    list.isNew = true;
    model().TargetMode = true;
    host.ShowTargetList(list);
    Settle();
  }

  // Prints straight through the report printer into a PDF of the test's folder.
  std::string Print(const Reports& reports, const char* name, int copies = 1, bool collate = false,
                    bool mono = false) {
    const std::string path = folder.File(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    PrintChoice choice;
    choice.reports = reports;
    choice.copies = copies;
    choice.collate = collate;
    choice.mono = mono;
    QString error;
    EXPECT_TRUE(dialog->Reports().Print(printer, choice, &error)) << error.toStdString();
    return path;
  }

  testing::TempDir folder;
  testing::ScriptedHost host;
  frmDuPont window{host};
  frmPrint* dialog = nullptr;
};

TEST_F(PrintTest, EachReportIsOnePageAndTheTargetListFifteenRowsAPage) {
  struct Case {
    const char* name;
    Reports reports;
    int targetRows;  // 0: target mode off
    int pages;
  };
  const Case cases[] = {
      {"Du Pont", kDuPontOnly, 0, 1},
      {"the three views", {true, true, true, false}, 0, 3},
      {"Targeting outside target mode", kTargetingOnly, 0, 0},
      {"Targeting, 15 rows", kTargetingOnly, 15, 1},
      {"Targeting, 16 rows", kTargetingOnly, 16, 2},
      {"Targeting, 40 rows", kTargetingOnly, 40, 3},
      {"all four, 40 target rows", {true, true, true, true}, 40, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.targetRows > 0) ShowTargetList(c.targetRows);
    const std::string path = Print(c.reports, "report.pdf");
    if (c.pages == 0) {
      EXPECT_FALSE(std::filesystem::exists(path));  // not even a blank page
    } else {
      EXPECT_EQ(testing::PdfPages(path).Count(), c.pages);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(PrintTest, CollatedCopiesRepeatTheSetUncollatedCopiesRepeatEachPage) {
  const testing::PdfPages duPont(Print(kDuPontOnly, "dupont.pdf"));
  const testing::PdfPages accounts(Print({false, true, false, false}, "accounts.pdf"));
  ASSERT_EQ(duPont.Count(), 1);
  ASSERT_EQ(accounts.Count(), 1);
  ASSERT_GT(testing::Difference(duPont.pages[0], accounts.pages[0]), 0.05);  // the pages tell apart

  const Reports both{true, true, false, false};
  struct Case {
    const char* name;
    int copies;
    bool collate;
    const char* order;  // D: Du Pont page, A: Accounts page
  };
  const Case cases[] = {
      {"three collated", 3, true, "DADADA"},
      {"three uncollated", 3, false, "DDDAAA"},
      {"one copy, collate ticked", 1, true, "DA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::PdfPages printed(Print(both, "copies.pdf", c.copies, c.collate));
    ASSERT_EQ(printed.Count(), int(std::string_view(c.order).size()));
    for (int p = 0; p < printed.Count(); ++p) {
      const QImage& expected = c.order[p] == 'D' ? duPont.pages[0] : accounts.pages[0];
      EXPECT_LT(testing::Difference(printed.pages[size_t(p)], expected), 0.005) << "page " << p;
    }
  }
}

TEST_F(PrintTest, MonoPrintsBlackAndWhiteAndLeavesTheScreenInColour) {
  const testing::PdfPages colour(Print(kCriticalOnly, "colour.pdf"));
  const testing::PdfPages mono(Print(kCriticalOnly, "mono.pdf", 1, false, true));
  ASSERT_EQ(colour.Count(), 1);
  ASSERT_EQ(mono.Count(), 1);
  EXPECT_GT(testing::ColouredPixels(colour.pages[0]), 1000);
  EXPECT_EQ(testing::ColouredPixels(mono.pages[0]), 0);
  // The window on screen keeps the scheme's pale blue panels.
  const QWidget* panel = control(view("frmCritical"), QStringLiteral("SSPFC_0"));
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xD0, 0xE8, 0xF0));
}

}  // namespace
}  // namespace keldray
