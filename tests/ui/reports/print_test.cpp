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
#include "ui/reports/print_dialog.h"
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
  std::string Print(const Reports& reports, const char* name, int copies = 1, bool collate = false, bool mono = false) {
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

TEST_F(PrintTest, EveryTargetPageShowsTheHeaderAndHeadingsAboveItsRows) {
  ShowTargetList(40);
  const testing::PdfPages pages(Print(kTargetingOnly, "target.pdf"));
  ASSERT_EQ(pages.Count(), 3);
  // Everything above the list, down to the column headings (1920 of the window's 6915 twips wide).
  const int top = pages.pages[0].width() * 1900 / 6915;
  const QImage first = pages.pages[0].copy(0, 0, pages.pages[0].width(), top);
  for (int p = 1; p < 3; ++p) {
    EXPECT_LT(testing::Difference(pages.pages[size_t(p)].copy(0, 0, first.width(), top), first), 0.005) << p;
  }
  EXPECT_GT(testing::Difference(pages.pages[0], pages.pages[2]), 0.05);  // other rows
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

TEST_F(PrintTest, TheMenuOffersPrintAndPrintSetupWithTheirKeys) {
  QAction* print = window.Action(QStringLiteral("mnuFilePrint"));
  QAction* setup = window.Action(QStringLiteral("mnuFilePrintSetup"));
  for (QAction* action : {print, setup}) {
    EXPECT_TRUE(action->isVisible()) << action->objectName().toStdString();
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  }
  EXPECT_TRUE(print->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+F12"))));
  EXPECT_TRUE(print->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+P"))));

  print->trigger();
  Settle();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.isVisible());
  const QString printer =
      QPrinterInfo::availablePrinters().isEmpty() ? QStringLiteral("Print to PDF") : dialog->Printer().printerName();
  EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("Label2"))->text(), printer);
  EXPECT_TRUE(control<QRadioButton>(dialog, QStringLiteral("optFe_1"))->isChecked());  // "Mono" at first
}

TEST_F(PrintTest, TheModesDecideWhichReportsCanBeTicked) {
  struct State {
    bool enabled;
    Qt::CheckState check;
  };
  constexpr State kOpen{true, Qt::Unchecked}, kTicked{true, Qt::Checked}, kGreyed{false, Qt::PartiallyChecked};
  struct Case {
    const char* name;
    bool delta, target;
    State expected[kReportCount];
  };
  const Case cases[] = {
      {"no mode", false, false, {kOpen, kOpen, kOpen, kGreyed}},
      {"Delta Mode", true, false, {kTicked, kGreyed, kGreyed, kGreyed}},
      {"target mode", false, true, {kTicked, kOpen, kOpen, kOpen}},
      {"back to no mode", false, false, {kTicked, kTicked, kTicked, kGreyed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model().DeltaMode = c.delta;
    model().TargetMode = c.target;
    dialog->Open();
    Settle();
    for (int r = 0; r < kReportCount; ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(check(r)->isEnabled(), c.expected[r].enabled);
      EXPECT_EQ(check(r)->checkState(), c.expected[r].check);
      // Every box that can be ticked is ticked for the next mode: ticks stay, a greyed box comes
      // back clear.
      if (check(r)->isEnabled()) check(r)->setChecked(true);
    }
    const PrintChoice choice = dialog->Choice();
    for (int r = 0; r < kReportCount; ++r) EXPECT_EQ(choice.reports[size_t(r)], c.expected[r].enabled);
    command(2)->click();  // "&Cancel"
    EXPECT_FALSE(dialog->isVisible());
  }
}

// What a print may change for a moment, as the person would see it.
std::vector<std::string> WindowState(frmDuPont& window) {
  std::vector<std::string> state;
  auto note = [&state](const QString& what, const QVariant& value) {
    state.push_back(what.toStdString() + "=" + value.toString().toStdString());
  };
  auto shown = [&note](QWidget* parent, const QString& name) {
    QWidget* w = parent->objectName() == name ? parent : parent->findChild<QWidget*>(name);
    note(name + " shown", w && !w->isHidden());
  };
  auto colour = [&note](QWidget* parent, const QString& name, QPalette::ColorRole role) {
    QWidget* w = parent->objectName() == name ? parent : parent->findChild<QWidget*>(name);
    note(name + " colour " + QString::number(int(role)), w ? w->palette().color(role).name() : QString());
  };
  auto* accounts = window.findChild<QWidget*>(QStringLiteral("frmAccounts"));
  auto* critical = window.findChild<QWidget*>(QStringLiteral("frmCritical"));
  auto* target = window.findChild<frmTarget*>(QStringLiteral("frmTarget"));
  for (const char* name : {"frmDuPont", "txtFA_17", "txtFA_18", "lblModelName"}) shown(&window, name);
  colour(&window, QStringLiteral("frmDuPont"), QPalette::Window);
  colour(&window, QStringLiteral("txtFA_22"), QPalette::Base);
  for (const char* name : {"frmAccounts", "cmdFB_0", "cmdFB_1", "cmdFB_2", "lblModelName"}) shown(accounts, name);
  colour(accounts, QStringLiteral("lblClientName"), QPalette::Window);
  for (const char* name : {"frmCritical", "cmdFC_1", "cmdFC_2"}) shown(critical, name);
  colour(critical, QStringLiteral("SSPFC_0"), QPalette::Window);
  for (const char* name : {"frmTarget", "btnFD_0", "btnFD_1", "btnFD_2", "vsbFD"}) shown(target, name);
  colour(target, QStringLiteral("txtSTG_0"), QPalette::Base);
  colour(target, QStringLiteral("txtSTG_0"), QPalette::Text);
  auto size = [](const QWidget* w) { return QStringLiteral("%1x%2").arg(w->width()).arg(w->height()); };
  note("target size", size(target));
  note("list size", size(target->findChild<QWidget*>(QStringLiteral("pnlWindow"))));
  note("list top", target->findChild<QWidget*>(QStringLiteral("pnlDetail"))->y());
  note("scroll", target->findChild<QScrollBar*>(QStringLiteral("vsbFD"))->value());
  return state;
}

TEST_F(PrintTest, EveryWindowIsAsBeforeAfterAPrint) {
  ShowTargetList(40);
  view("frmAccounts")->show();  // one view up, one down
  Settle();
  const std::vector<std::string> before = WindowState(window);
  ASSERT_FALSE(dialog->Reports().TargetPrinted());

  Print({true, true, true, true}, "all.pdf", 2, true, true);
  EXPECT_TRUE(dialog->Reports().TargetPrinted());
  // The Critical Keldrays buttons alone stay away a while, and the program goes on meanwhile.
  QTimer* wait = dialog->Reports().CriticalWait();
  EXPECT_TRUE(wait->isActive());
  EXPECT_EQ(wait->interval(), 20000);
  auto* critical = view("frmCritical");
  EXPECT_TRUE(control(critical, QStringLiteral("cmdFC_1"))->isHidden());
  EXPECT_TRUE(control(critical, QStringLiteral("cmdFC_2"))->isHidden());

  wait->start(0);  // the 20 seconds are up
  EXPECT_TRUE(QTest::qWaitFor([wait] { return !wait->isActive(); }));
  EXPECT_EQ(WindowState(window), before);
}

TEST_F(PrintTest, AFailedPrintSaysWhyAndChangesNothing) {
  ShowTargetList(20);
  const std::vector<std::string> before = WindowState(window);
  const std::string path = folder.File("no such folder/reports.pdf");
  dialog->Printer().setOutputFileName(QString::fromStdString(path));  // as a print to file sets it
  dialog->Open();
  Settle();
  for (int r = 0; r < kReportCount; ++r) check(r)->setChecked(true);
  command(1)->click();  // "&OK"

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_NE(host.messages[0].text.find(path), std::string::npos) << host.messages[0].text;
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(dialog->Reports().CriticalWait()->isActive());
  EXPECT_EQ(WindowState(window), before);
}

TEST_F(PrintTest, OkPrintsTheTickedReportsWithTheSetupsCopiesIntoANamedPdf) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  dialog->printerDialog = [](QPrinter& printer) {
    printer.setCopyCount(3);
    printer.setCollateCopies(false);
    return true;
  };
  window.Action(QStringLiteral("mnuFilePrint"))->trigger();
  Settle();
  check(kDuPontReport)->setChecked(true);
  check(kCriticalReport)->setChecked(true);
  command(3)->click();  // "&Setup..."
  const std::string path = folder.File("board.pdf");
  host.chosenFiles = {path};
  command(1)->click();  // "&OK"

  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].title, "Print to PDF");
  EXPECT_EQ(host.dialogs[0].kind, FileDialog::Kind::Save);
  EXPECT_EQ(host.dialogs[0].fileName, "Keldray.pdf");
  EXPECT_FALSE(dialog->isVisible());
  const testing::PdfPages printed(path);
  ASSERT_EQ(printed.Count(), 6);
  EXPECT_LT(testing::Difference(printed.pages[0], printed.pages[2]), 0.005);  // each page three times
  EXPECT_GT(testing::Difference(printed.pages[2], printed.pages[3]), 0.05);
  EXPECT_EQ(dialog->Printer().copyCount(), 3);  // the setup holds for the next print

  // The name is asked for each print; cancelling it prints nothing and leaves the dialog up.
  std::filesystem::remove(path);
  dialog->Open();
  host.chosenFiles = {std::nullopt};
  command(1)->click();
  EXPECT_EQ(host.dialogs.size(), 2u);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PrintTest, TheSetupOpensTheSystemPrintDialogWithoutPageChoices) {
  bool found = false;
  QAbstractPrintDialog::PrintDialogOptions options;
  QTimer::singleShot(0, dialog, [&] {
    if (auto* system = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      found = true;
      options = system->options();
      system->reject();
    }
  });
  EXPECT_FALSE(dialog->Setup());
  ASSERT_TRUE(found);
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
  EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintToFile));
  EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintCollateCopies));
}

}  // namespace
}  // namespace keldray
