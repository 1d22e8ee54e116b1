// keldray: the desktop program.
#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "files/places.h"
#include "ui/help/about_window.h"
#include "ui/app/first_paint_probe.h"
#include "ui/chart/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/host/qt_host.h"
#include "ui/reports/headless_print.h"
#include "ui/app/single_instance.h"
#include "ui/app/startup_sequence.h"

namespace {

bool HaveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = keldray::RunCommandLineOptions(argc, argv)) return *status;
  if (!HaveDisplay()) {
    std::fputs(
        "keldray: no display to show the window on. Start it from a desktop session, or run "
        "\"xvfb-run ./run\" (package xvfb), or set QT_QPA_PLATFORM=offscreen.\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Keldray"));
  // The command line is one path, which may hold blanks.
  const QString commandLine = QApplication::arguments().mid(1).join(' ');
  QString squatted;  // why another user stands in the way of the one program, if anyone does
  const QString instanceName = keldray::InstanceSocketName(&squatted);
  if (const auto handOver = keldray::HandOverCommandLine(commandLine); handOver && !instanceName.isEmpty()) {
    const keldray::HandOver handed = keldray::HandToRunningInstance(instanceName, *handOver);
    if (handed == keldray::HandOver::Taken) return 0;
    if (handed == keldray::HandOver::HeldByOther) squatted = keldray::HeldByOtherReason(instanceName);
  }
  // Said at once: the start-up below may wait on a question.
  if (!squatted.isEmpty()) std::fprintf(stderr, "keldray: %s\n", qPrintable(keldray::SquatWarning(squatted)));
  // The window closes only through the exit sequence, which may be cancelled.
  QApplication::setQuitOnLastWindowClosed(false);
  keldray::QtHost host;
  keldray::frmDuPont window(host);
  keldray::frmAbout about(host, &window);
  keldray::CreateProgramWindows(host, window);
  QObject::connect(window.Action(QStringLiteral("mnuHelpAbout")), &QAction::triggered, &about, [&about] {
    about.SetSplash(false);
    about.show();
  });

  // Reading the icon and handing it to the window system costs more than any picture the first
  // screen shows; the window gets it just after its first paint.
  keldray::AfterFirstPaint(window, [] {
    QApplication::setWindowIcon(QIcon(QString::fromStdString(keldray::ProgramFolder() + "/keldray.png")));
  });
  keldray::ExitAfterFirstPaint(window);
  keldray::StartProgram(host, window, about, commandLine);
  keldray::InstanceServer instance(instanceName);
  QObject::connect(&instance, &keldray::InstanceServer::Received, &window,
                   [&host, &window](const QString& line) { keldray::TakeSecondStart(host, window, line); });
  if (instance.HeldByOther() && squatted.isEmpty()) {
    squatted = keldray::HeldByOtherReason(instanceName);
    std::fprintf(stderr, "keldray: %s\n", qPrintable(keldray::SquatWarning(squatted)));
  }
  if (!squatted.isEmpty()) keldray::ShowSquatWarning(window, keldray::SquatWarning(squatted));
  QObject::connect(&window, &keldray::frmDuPont::Closed, &app, &QApplication::quit);
  return QApplication::exec();
}
