// Time from a typed figure to repainted windows, with the main window, Accounts and Critical
// Keldrays open: the entry, its recalculation, every box's text and the paint of what changed.
// Prints the median and 90th percentile against the 2 ms goal. Runs offscreen unless a platform
// is chosen (QT_QPA_PLATFORM=xcb under Xvfb measures a real X server's paints).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/example_models.h"
#include "ui/chart/main_window.h"
#include "ui/host/qt_host.h"
#include "ui/views/view_windows.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  keldray::QtHost host;
  keldray::frmDuPont main(host);
  keldray::CreateViewWindows(host, main);
  keldray::Model& model = host.model();
  keldray::testing::LoadRealisticModel(model);
  model.ShowAllCells();
  main.show();
  main.Action(QStringLiteral("mnuViewAccounts"))->trigger();
  main.Action(QStringLiteral("mnuViewCriticalKeldray"))->trigger();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();

  const int entries = argc > 1 ? std::atoi(argv[1]) : 400;
  const double revenue = model.cells[keldray::kRevenue].Value;
  std::vector<double> ms;
  QElapsedTimer timer;
  for (int i = 0; i < entries; ++i) {
    // Up and down by a few per cent, so that most of the chart's figures change every time.
    const double value = revenue * (1 + 0.01 * ((i % 7) - 3));
    timer.start();
    model.EnterValue(keldray::kRevenue, value);
    QApplication::processEvents();  // delivers the update requests: the paints
    ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p90 = ms[ms.size() * 9 / 10];
  std::printf("entry to repaint, %d entries: median %.3f ms, 90th percentile %.3f ms\n", entries, median, p90);
  std::printf("goal: median <= 2 ms; ratio median / goal = %.2f\n", median / 2.0);
  return 0;
}
