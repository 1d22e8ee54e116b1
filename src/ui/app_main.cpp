// keldray: the desktop program.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "files/model_document.h"
#include "ui/file_dialogs.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"
#include "ui/target_window.h"
#include "ui/views/view_windows.h"

namespace {

// True when any of the three variables is set to a non-empty value. It is checked before
// QApplication is built, so the program can end with an explanation instead.
bool HaveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

// Builds the host and main window and adds the Target, view and file windows. It then starts an
// empty model with its colour scheme and shows the window with focus on revenue before entering
// the event loop.
int main(int argc, char** argv) {
  if (!HaveDisplay()) {
    std::fputs(
        "keldray: no display to show the window on. Start it from a desktop session, or run "
        "\"xvfb-run ./run\" (package xvfb), or set QT_QPA_PLATFORM=offscreen.\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Keldray"));
  keldray::QtHost host;
  keldray::frmDuPont window(host);
  keldray::CreateTargetWindow(host, window);
  keldray::CreateViewWindows(host, window);
  keldray::CreateFileDialogs(host, window);
  keldray::NewModel(host.model());
  host.LoadColourScheme();
  window.show();
  window.FocusRevenue();
  return QApplication::exec();
}
