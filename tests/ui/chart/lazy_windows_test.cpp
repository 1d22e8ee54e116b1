// The secondary windows are built on first use: start-up builds none of them, a window built late
// looks exactly like one built at start-up and kept up to date since, and the keys that open one
// work straight after start-up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "files/places.h"
#include "on_screen.h"
#include "person_fixture.h"
#include "scripted_host.h"
#include "ui/help/about_window.h"
#include "ui/kit/busy_window.h"
#include "ui/web/download_window.h"
#include "ui/dialogs/owner_dialog.h"
#include "support/temp_dir.h"
#include "ui/advisor/advisor_window.h"
#include "ui/dialogs/description_dialog.h"
#include "ui/dialogs/file_select_dialog.h"
#include "ui/insight/bridge_window.h"
#include "ui/insight/sensitivity_window.h"
#include "ui/chart/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/reports/print_dialog.h"
#include "ui/app/startup_sequence.h"
#include "ui/targeting/target_window.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"
#include "ui/views/funding_window.h"
#include "ui/views/time_period_window.h"

namespace keldray {
namespace {

// Every window the main window builds on first use, reached the way the program reaches it.
struct LazyKind {
  const char* name;
  QWidget* (*get)(LazyWindows&);
};
template <class T>
QWidget* GetWindow(LazyWindows& windows) {
  return &windows.Get<T>();
}
const LazyKind kKinds[] = {
    {"frmTarget", GetWindow<frmTarget>},
    {"frmHourGlass", GetWindow<frmHourGlass>},
    {"frmAccounts", GetWindow<frmAccounts>},
    {"frmFunding", GetWindow<frmFunding>},
    {"frmCritical", GetWindow<frmCritical>},
    {"frmTimePeriod", GetWindow<frmTimePeriod>},
    {"frmHelpDataEntry", GetWindow<frmHelpDataEntry>},
    {"frmBridge", GetWindow<frmBridge>},
    {"frmSensitivity", GetWindow<frmSensitivity>},
    {"frmDescrip", GetWindow<frmDescrip>},
    {"frmFileSelect", GetWindow<frmFileSelect>},
    {"frmOwner", GetWindow<frmOwner>},
    {"frmInternet", GetWindow<frmInternet>},
    {"frmPrint", GetWindow<frmPrint>},
};

// One start of the program: the main window, the splash and the windows it opens.
struct Program {
  testing::ScriptedHost host;
  frmDuPont main{host};
  frmAbout about{host, &main};

  // builtAtStart: every window built before start-up, as the program once did.
  Program(bool builtAtStart, const QString& commandLine) {
    CreateProgramWindows(host, main);
    if (builtAtStart) {
      for (const LazyKind& kind : kKinds) kind.get(main.Windows());
    }
    StartProgram(host, main, about, commandLine);
  }
};

// What a person could see of a window: each control's place, visibility, colours, font and text.
std::vector<std::string> Looks(QWidget* window) {
  std::vector<std::string> looks{"title " + window->windowTitle().toStdString()};
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (const QWidget* w : widgets) {
    if (w->window() != window) continue;  // a window of its own (Funding in Accounts) is compared apart
    const QRect g = w->geometry();
    std::string line = w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() + " " +
                       std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
                       std::to_string(g.height()) + (w->isHidden() ? " hidden" : " shown");
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                     QPalette::Button, QPalette::ButtonText}) {
      line += " " + w->palette().color(QPalette::Active, role).name().toStdString();
    }
    line += " " + w->font().toString().toStdString();
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) line += " [" + box->text().toStdString() + "]";
    if (const auto* label = qobject_cast<const QLabel*>(w)) line += " [" + label->text().toStdString() + "]";
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) line += " [" + button->text().toStdString() + "]";
    looks.push_back(line);
  }
  return looks;
}

// The lines of each that the other lacks, "-" for the first and "+" for the second.
std::vector<std::string> Differences(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  std::vector<std::string> differences;
  for (const std::string& line : first) {
    if (std::find(second.begin(), second.end(), line) == second.end()) differences.push_back("- " + line);
  }
  for (const std::string& line : second) {
    if (std::find(first.begin(), first.end(), line) == first.end()) differences.push_back("+ " + line);
  }
  return differences;
}

class LazyWindowsTest : public testing::PersonTest {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    std::filesystem::create_directories(home.Path() / "config");
    testing::WriteFileBytes(Profile(), "[Defaults]\nUserDocsCopied=Y\nColor=0\n");
  }
  static QString Demo() { return QString::fromStdString(ProgramFolder() + "/DEMO1.FIN"); }
  static void Settle() {
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
  }
};

TEST_F(LazyWindowsTest, StartUpBuildsNoneOfTheHiddenWindows) {
  Program program(false, Demo());
  QStringList windows;
  for (const QWidget* w : program.main.findChildren<QWidget*>()) {
    if (w->isWindow() && !qobject_cast<const QMenu*>(w)) windows << w->objectName();
  }
  EXPECT_EQ(windows, QStringList{QStringLiteral("frmAbout")}) << "only the splash stands beside the main window";
  EXPECT_EQ(program.main.Windows().BuiltCount(), 0);
}

TEST_F(LazyWindowsTest, AWindowBuiltLateLooksLikeOneBuiltAtStartUp) {
  Program early(true, Demo());
  Program late(false, Demo());
  // What happens before the window is first needed: a scheme chosen, figures entered, Delta Mode.
  for (Program* program : {&early, &late}) {
    Model& model = program->host.model();
    ASSERT_EQ(model.ModelPath, Demo().toStdString());
    program->main.Action(QStringLiteral("mnuOptionsColorsTraditional"))->trigger();
    if (model.DataEntryMode) model.LeaveDataEntryMode(true);
    model.EnterValue(kRevenue, model.cells[kRevenue].Value * 1.25);
    model.ToggleDelta();
  }
  ASSERT_EQ(late.main.Windows().BuiltCount(), 0);
  for (const LazyKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    QWidget* built = kind.get(late.main.Windows());
    EXPECT_EQ(built->objectName().toStdString(), kind.name);
    // As the person sees them: shown, which lays out what a hidden window leaves pending.
    QWidget* old = kind.get(early.main.Windows());
    for (QWidget* window : {old, built}) window->show();
    Settle();
    EXPECT_EQ(Differences(Looks(old), Looks(built)), std::vector<std::string>{});
    for (QWidget* window : {old, built}) window->hide();
  }
}

TEST_F(LazyWindowsTest, ThePrintKeysOpenTheDialogStraightAfterStartUp) {
  for (const QKeyCombination key : {Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::SHIFT | Qt::Key_F12}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    Program program(false, QString());
    ASSERT_TRUE(testing::ShowActive(program.main));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key.key(), key.keyboardModifiers());
    Settle();
    frmPrint* dialog = program.main.Windows().IfBuilt<frmPrint>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->hide();
  }
}

}  // namespace
}  // namespace keldray
