/*
 * Sets up printing tests on the desktop fixture. SetUp builds the view windows and the Print
 * dialog on the fixture's host and window, runs the target fixture's own SetUp, and then looks up
 * the dialog by type in the window's registry. The helpers find the dialog's report boxes and
 * buttons by object name. Print sends a report set straight to the dialog's report printer as a
 * PDF in the fixture's folder, without opening the dialog. WindowState records what a print may
 * disturb, so a test can compare it before and after a print.
 */
#pragma once

// The desktop windows with their Print dialog, a model on the chart, and a folder for the PDFs.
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
#include "support/temp_dir.h"
#include "target_fixture.h"
#include "ui/host/cell_box.h"
#include "ui/chart/main_window.h"
#include "ui/kit/colour_table.h"
#include "ui/reports/print_dialog.h"
#include "ui/targeting/target_window.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"
#include "ui/views/view_windows.h"

namespace keldray {

using ReportSet = std::array<bool, kReportCount>;
// A ReportSet is indexed by report number. Each of these sets picks one report: index 0 for Du
// Pont, 2 for Critical and 3 for Targeting.
constexpr ReportSet kJustDuPont{true, false, false, false};
constexpr ReportSet kJustCritical{false, false, true, false};
constexpr ReportSet kJustTargeting{false, false, false, true};

class PrintTest : public testing::TargetWindowFixture {
 protected:
  void SetUp() override {
    CreateViewWindows(host, window);
    CreatePrintDialog(host, window);
    TargetWindowFixture::SetUp();
    // This pointer is not owned here; the window's registry holds the dialog, and each test
    // reaches it only after all of SetUp has run.
    dialog = &window.Windows().Get<frmPrint>();
  }

  QWidget* accounts() { return &window.Windows().Get<frmAccounts>(); }
  QWidget* critical() { return &window.Windows().Get<frmCritical>(); }
  template <class Control = QWidget>
  Control* control(QWidget* parent, const QString& name) {
    return parent->findChild<Control*>(name);
  }
  // Report r's box is named chkFE_r. The tests use command(1) as OK, command(2) as Cancel and
  // command(3) as Setup.
  QCheckBox* check(int report) { return control<QCheckBox>(dialog, QStringLiteral("chkFE_%1").arg(report)); }
  QPushButton* command(int n) { return control<QPushButton>(dialog, QStringLiteral("Command3D%1").arg(n)); }

  // Prints straight through the report printer into a PDF of the test's folder.
  std::string Print(const ReportSet& reports, const char* name, int copies = 1, bool collate = false,
                    bool mono = false) {
    const std::string path = folder.File(name);
    // The printer is built here rather than taken from the dialog, so copies, collation and mono
    // come only from the arguments, never from the dialog's own setup.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    PrintChoice choice;
    choice.reports = reports;
    choice.copies = copies;
    choice.collate = collate;
    choice.mono = mono;
    QString error;
    // This is EXPECT rather than ASSERT, so a failed print records its error text and still
    // returns the path; the caller then finds no file or the wrong page count.
    EXPECT_TRUE(dialog->Reports().Print(printer, choice, &error)) << error.toStdString();
    return path;
  }

  testing::TempDir folder;
  frmPrint* dialog = nullptr;
};

// What a print may change for a moment, as the person would see it.
inline std::vector<std::string> WindowState(frmDuPont& window) {
  // Each entry reads "what=value", so comparing two vectors shows which item changed.
  std::vector<std::string> state;
  auto note = [&state](const QString& what, const QVariant& value) {
    state.push_back(what.toStdString() + "=" + value.toString().toStdString());
  };
  auto shown = [&note](QWidget* parent, const QString& name) {
    // The name may belong to the parent itself, as with "frmDuPont" looked up on the Du Pont
    // window.
    QWidget* w = parent->objectName() == name ? parent : parent->findChild<QWidget*>(name);
    // A widget that cannot be found is recorded as not shown instead of being dereferenced.
    note(name + " shown", w && !w->isHidden());
  };
  auto colour = [&note](QWidget* parent, const QString& name, QPalette::ColorRole role) {
    QWidget* w = parent->objectName() == name ? parent : parent->findChild<QWidget*>(name);
    // The role number is part of the key, so two roles read from one control stay apart. A missing
    // widget gives an empty colour.
    note(name + " colour " + QString::number(int(role)), w ? w->palette().color(role).name() : QString());
  };
  QWidget* accounts = &window.Windows().Get<frmAccounts>();
  QWidget* critical = &window.Windows().Get<frmCritical>();
  frmTarget* target = &window.Windows().Get<frmTarget>();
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
  // Unlike the lambdas above, these lookups are dereferenced directly, so the target window must
  // have pnlWindow, pnlDetail and vsbFD.
  auto size = [](const QWidget* w) { return QStringLiteral("%1x%2").arg(w->width()).arg(w->height()); };
  note("target size", size(target));
  note("list size", size(target->findChild<QWidget*>(QStringLiteral("pnlWindow"))));
  note("list top", target->findChild<QWidget*>(QStringLiteral("pnlDetail"))->y());
  note("scroll", target->findChild<QScrollBar*>(QStringLiteral("vsbFD"))->value());
  return state;
}

}  // namespace keldray
