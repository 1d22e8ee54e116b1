/*
 * Registers the Bridge and Sensitivity windows with the main window's lazily built windows. Each
 * one prints through the Print dialog, and a driver chosen in Sensitivity goes to FocusChartBox.
 * The View menu items are enabled from the model when the menu is about to show and after every
 * state change, which also asks each window already built to refresh.
 */
#include "ui/app/insight_windows.h"

#include <QAction>
#include <QMenu>

#include "ui/host/cell_box.h"
#include "ui/insight/bridge_window.h"
#include "ui/insight/sensitivity_window.h"
#include "ui/chart/main_window.h"
#include "ui/kit/panel.h"
#include "ui/reports/print_dialog.h"

namespace keldray {

namespace {

// The views that open one group of the chart come before those that open many.
constexpr int kViewsToTry[] = {
    kViewRevenue,       kViewCogs,    kViewExpenses, kViewEbit,    kViewNonCurrent, kViewCurrentLiabilities,
    kViewCurrentAssets, kViewDetails, kViewFactors,  kViewResults, kViewFunding};

// The chart row of the panel that holds box; -1 when the box lies on an always-shown part.
int ChartRowOf(frmDuPont& main, const CellBox* box) {
  const auto& rows = ChartViews::ChartElementTable();
  // Walks up through every ancestor of the box, so a box nested in sub-widgets still matches the
  // panel that contains it; table rows with panel 0 have no panel and never match.
  for (const QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
    for (int r = 0; r < kChartRows; ++r) {
      if (rows[size_t(r)].panel != 0 && main.PanelAt(rows[size_t(r)].panel) == w) return r;
    }
  }
  return -1;
}

void ShowInFront(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void FocusChartBox(QtHost& host, frmDuPont& main, int cell) {
  if (!IsModelCell(cell)) return;
  CellBox* box = main.Box(host.model().cells[cell].BoxFA);
  if (!box) return;
  const int row = ChartRowOf(main, box);
  // A view is switched on only when the row's panel is hidden. The first view in kViewsToTry whose
  // mask shares a bit with the row's mask is toggled, so a view opening one group wins over wider
  // ones, e.g. kViewRevenue before kViewDetails when both cover the row.
  if (row >= 0 && !main.Views().PanelVisible(ChartViews::ChartElementTable()[size_t(row)].panel)) {
    const int mask = ChartViews::ChartElementTable()[size_t(row)].mask;
    for (int view : kViewsToTry) {
      if ((ChartViews::ViewMask(view) & mask) == 0) continue;
      main.Views().ToggleView(view);
      break;
    }
  }
  host.screens().Reset();
  ShowInFront(&main);
  box->setFocus(Qt::OtherFocusReason);
}

void CreateInsightWindows(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  // Each prints through the Print dialog's printer.
  auto printable = [&windows](InsightWindow* window) {
    QObject::connect(window, &InsightWindow::PrintAsked, window,
                     [&windows, window] { windows.Get<frmPrint>().PrintWindow(*window); });
  };
  windows.Add<frmBridge>([&host, &main, printable] {
    auto* bridge = host.NewLateView<frmBridge>(&main);
    printable(bridge);
    return bridge;
  });
  windows.Add<frmSensitivity>([&host, &main, printable] {
    auto* sensitivity = host.NewLateView<frmSensitivity>(&main);
    printable(sensitivity);
    QObject::connect(sensitivity, &frmSensitivity::DriverChosen, &main,
                     [&host, &main](int cell) { FocusChartBox(host, main, cell); });
    return sensitivity;
  });

  QAction* bridgeItem = main.Action(QStringLiteral("mnuViewBridge"));
  QAction* sensitivityItem = main.Action(QStringLiteral("mnuViewSensitivity"));
  auto showStates = [&host, bridgeItem, sensitivityItem] {
    bridgeItem->setEnabled(frmBridge::Available(host.model()));
    sensitivityItem->setEnabled(frmSensitivity::Available(host.model()));
  };
  QObject::connect(main.Menu(QStringLiteral("mnuView")), &QMenu::aboutToShow, &main, showStates);
  QObject::connect(bridgeItem, &QAction::triggered, &main, [&host, &windows] {
    // The enabled state is refreshed only when the menu shows or the state changes, so
    // availability is checked again before building or showing the window.
    if (frmBridge::Available(host.model())) ShowInFront(&windows.Get<frmBridge>());
  });
  QObject::connect(sensitivityItem, &QAction::triggered, &main, [&host, &windows] {
    if (frmSensitivity::Available(host.model())) ShowInFront(&windows.Get<frmSensitivity>());
  });

  // Every entry, undo, swap and mode change passes here: the windows follow once it has finished.
  auto before = host.onStateChanged;
  // The earlier handler is captured and run first, so listeners set before this one keep working.
  // IfBuilt refreshes only windows that already exist and never builds one just to refresh it.
  host.onStateChanged = [before, showStates, &windows] {
    if (before) before();
    showStates();
    if (frmBridge* bridge = windows.IfBuilt<frmBridge>()) bridge->RefreshLater();
    if (frmSensitivity* sensitivity = windows.IfBuilt<frmSensitivity>()) sensitivity->RefreshLater();
  };
  // Sets the items' state once up front, before any menu opens or any state changes.
  showStates();
}

}  // namespace keldray
