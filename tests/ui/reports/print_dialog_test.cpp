// The Print dialog and the File menu entries that open it.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>

#include "files/model_document.h"
#include "reports/print_fixture.h"

namespace keldray {
namespace {

// The dialog is opened through the menu action rather than Open(), so the test covers the action's
// wiring as well as the dialog's first state.
TEST_F(PrintTest, TheMenuOffersPrintAndPrintSetupWithTheirKeys) {
  QAction* print = window.Action(QStringLiteral("mnuFilePrint"));
  QAction* setup = window.Action(QStringLiteral("mnuFilePrintSetup"));
  for (QAction* action : {print, setup}) {
    // The object name is streamed with each check, so a failure tells which of the two actions it
    // was.
    EXPECT_TRUE(action->isVisible()) << action->objectName().toStdString();
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  }
  // Both key sequences must be in the list: one is added alongside the other, not in its place.
  EXPECT_TRUE(print->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+F12"))));
  EXPECT_TRUE(print->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+P"))));

  print->trigger();
  Settle();
  EXPECT_TRUE(dialog->isVisible());
  // The dialog is not modal, so the main window stays usable; the next checks keep it a tool
  // window of that window and not on top of everything.
  EXPECT_FALSE(dialog->isModal());
  // Above the program's windows, not above every program on the desktop.
  EXPECT_EQ(dialog->windowType(), Qt::Tool);
  EXPECT_EQ(dialog->parentWidget(), &window);
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.isVisible());
  // With no printer installed the label must read "Print to PDF", otherwise the name of the
  // dialog's own printer. The test holds on machines with or without printers.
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
  // A greyed box is disabled and shown as partly checked, neither clear nor ticked.
  constexpr State kOpen{true, Qt::Unchecked}, kTicked{true, Qt::Checked}, kGreyed{false, Qt::PartiallyChecked};
  struct Case {
    const char* name;
    bool delta, target;
    State expected[kReportCount];
  };
  // The cases run in order on one dialog, each starting from the ticks the last one left. Nothing
  // is ticked at first, so Du Pont opens ticked. The loop then ticks boxes 0 to 2. Delta Mode
  // greys 1 to 3, which clears 1 and 2. Target mode opens all four, with 1 and 2 clear again. The
  // loop ticks all four, and going back to no mode keeps 0 to 2 ticked and greys 3.
  const Case cases[] = {
      {"no mode: nothing was ticked, so Du Pont is", false, false, {kTicked, kOpen, kOpen, kGreyed}},
      {"Delta Mode", true, false, {kTicked, kGreyed, kGreyed, kGreyed}},
      {"target mode", false, true, {kTicked, kOpen, kOpen, kOpen}},
      {"back to no mode", false, false, {kTicked, kTicked, kTicked, kGreyed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model().DeltaMode = c.delta;
    model().TargetMode = c.target;
    // Open() is used here because the mode flags were just set on the model directly.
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
    // Every enabled box has just been ticked, so the choice should hold a report exactly when that
    // report's box is enabled.
    const PrintChoice choice = dialog->Choice();
    for (int r = 0; r < kReportCount; ++r) EXPECT_EQ(choice.reports[size_t(r)], c.expected[r].enabled);
    command(2)->click();  // "&Cancel"
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST_F(PrintTest, OkPrintsTheTickedReportsWithTheSetupsCopiesIntoANamedPdf) {
  // The test expects the print to go through the PDF path with a save dialog from the host, which
  // is why it is skipped when a real printer exists.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  // The setup button runs this with the dialog's printer. It asks for 3 uncollated copies and
  // returns true, as an accepted setup would.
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
  // This is the file name the host's save dialog answers with when OK asks for one.
  host.chosenFiles = {path};
  command(1)->click();  // "&OK"

  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].title, "Print to PDF");
  EXPECT_EQ(host.dialogs[0].kind, FileDialog::Kind::Save);
  EXPECT_EQ(host.dialogs[0].fileName, "Keldray.pdf");
  EXPECT_FALSE(dialog->isVisible());
  const testing::PdfPages printed(path);
  // Two reports times three uncollated copies gives 2 × 3 = 6 pages: Du Pont on pages 0 to 2 and
  // Critical on 3 to 5. So page 0 matches page 2, and page 2 differs from page 3.
  ASSERT_EQ(printed.Count(), 6);
  EXPECT_LT(testing::Difference(printed.pages[0], printed.pages[2]), 0.005);  // each page three times
  EXPECT_GT(testing::Difference(printed.pages[2], printed.pages[3]), 0.05);
  EXPECT_EQ(dialog->Printer().copyCount(), 3);  // the setup holds for the next print

  // The name is asked for each print; cancelling it prints nothing and leaves the dialog up.
  std::filesystem::remove(path);
  dialog->Open();
  // The save dialog is answered with no file, the same as the person cancelling it.
  host.chosenFiles = {std::nullopt};
  command(1)->click();
  // A second save dialog shows that the name was asked for again instead of reusing the first
  // path.
  EXPECT_EQ(host.dialogs.size(), 2u);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PrintTest, TheSetupOpensTheSystemPrintDialogWithoutPageChoices) {
  bool found = false;
  QAbstractPrintDialog::PrintDialogOptions options;
  QString title, okText, pdf;
  host.model().ModelPath = "/srv/models/BUDGET.FIN";
  UpdateModelCaption(host.model());
  // Setup runs the system dialog modally. This zero-delay timer fires inside that modal loop,
  // reads the dialog and rejects it. If no QPrintDialog is the active modal widget, found stays
  // false and the ASSERT below stops the test.
  QTimer::singleShot(0, dialog, [&] {
    if (auto* system = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      found = true;
      options = system->options();
      // Labelled for setting up, and a PDF proposed beside the model under its name.
      title = system->windowTitle();
      // A missing button box or file field leaves its string empty, which then fails the
      // comparison below.
      if (auto* buttons = system->findChild<QDialogButtonBox*>()) okText = buttons->button(QDialogButtonBox::Ok)->text();
      if (auto* file = system->findChild<QLineEdit*>(QStringLiteral("filename"))) pdf = file->text();
      system->reject();
    }
  });
  // Setup returns false because the dialog was rejected.
  EXPECT_FALSE(dialog->Setup());
  ASSERT_TRUE(found);
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
  EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintToFile));
  EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintCollateCopies));
  EXPECT_EQ(title, QStringLiteral("Print Setup"));
  EXPECT_EQ(okText, QStringLiteral("&OK"));
  // The proposed PDF is the model's path with its extension changed to pdf: /srv/models/BUDGET.FIN
  // becomes /srv/models/BUDGET.pdf.
  EXPECT_EQ(pdf, QStringLiteral("/srv/models/BUDGET.pdf"));
}


TEST_F(PrintTest, EnterPrintsWhereverTheFocusIsInTheDialog) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  // If Enter ever reaches the Setup button, this records a failure and declines the setup.
  dialog->printerDialog = [](QPrinter&) {
    ADD_FAILURE() << "Enter pressed Setup";
    return false;
  };
  // First a print with the mouse, then Ctrl+P and Enter, as a person goes on.
  window.Action(QStringLiteral("mnuFilePrint"))->trigger();
  Settle();
  const std::string first = folder.File("mouse.pdf");
  host.chosenFiles = {first};
  // The first print is made with the mouse, so the key presses below follow an earlier print, as
  // they would for a person.
  QTest::mouseClick(command(1), Qt::LeftButton);
  ASSERT_TRUE(std::filesystem::exists(first));
  ASSERT_FALSE(dialog->isVisible());

  // Focus is placed in turn on Cancel, Setup, a mode button, a report box and OK. Enter must print
  // from each, Cancel included.
  const char* focused[] = {"Command3D2", "Command3D3", "optFe_0", "chkFE_1", "Command3D1"};
  for (const char* name : focused) {
    SCOPED_TRACE(name);
    // The main window is activated so that Ctrl+P reaches the menu shortcut.
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    Settle();
    ASSERT_TRUE(dialog->isVisible());
    QWidget* control = this->control(dialog, QString::fromLatin1(name));
    control->setFocus();
    // Each print gets a file named after the focused control, so every Enter must make its own
    // PDF.
    const std::string path = folder.File((std::string(name) + ".pdf").c_str());
    host.chosenFiles = {path};
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST_F(PrintTest, NothingTickedOpensWithDuPontTickedAndOkSaysWhatToDo) {
  dialog->Open();
  Settle();
  EXPECT_EQ(check(kDuPontReport)->checkState(), Qt::Checked);
  check(kAccountsReport)->setChecked(true);
  command(2)->click();  // "&Cancel"
  // Ticks the person made are kept: Du Pont is ticked only when nothing is.
  check(kDuPontReport)->setChecked(false);
  dialog->Open();
  EXPECT_EQ(check(kDuPontReport)->checkState(), Qt::Unchecked);
  EXPECT_EQ(check(kAccountsReport)->checkState(), Qt::Checked);

  // With every box clear, OK shows a message containing "Tick" instead of asking for a file, and
  // the dialog stays open.
  check(kAccountsReport)->setChecked(false);
  command(1)->click();  // "&OK"
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_NE(host.messages[0].text.find("Tick"), std::string::npos) << host.messages[0].text;
  EXPECT_TRUE(host.dialogs.empty());  // no PDF asked for
  EXPECT_TRUE(dialog->isVisible());   // ready for a tick
}

}  // namespace
}  // namespace keldray
