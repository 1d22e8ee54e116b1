// The yardstick for start-up: an empty main window with a menu and a label, reporting its first
// paint the same way keldray does (KELDRAY_EXIT_AFTER_PAINT). Started by keldray_startup_bench.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "ui/app/first_paint_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
  window.setCentralWidget(new QLabel(QStringLiteral("Keldray")));
  keldray::ExitAfterFirstPaint(window);
  window.show();
  return QApplication::exec();
}
