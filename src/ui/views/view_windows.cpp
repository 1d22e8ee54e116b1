#include "ui/views/view_windows.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include "ui/host/cell_box.h"
#include "ui/chart/main_window.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"
#include "ui/views/funding_window.h"
#include "ui/views/time_period_window.h"

namespace keldray {

namespace {

// Accounts with its Funding dialog, which belongs to it: the window manager keeps Funding on top of
// the view it opens from.
frmAccounts* BuildAccounts(QtHost& host, frmDuPont& main) {
  auto* accounts = host.NewLateView<frmAccounts>(&main, main.OwnerLabel());
  auto* funding = host.NewLateView<frmFunding>(accounts);
  // "&Back" or the close box leave "FG" on top: the person goes back to the chart. After "&OK"
  // entry goes on in the Accounts view.
  QObject::connect(funding, &ViewWindow::Finished, accounts, [&host, accounts] {
    if (!host.screens().TopIs("FG")) {
      accounts->ShowInFront();
      return;
    }
    host.screens().Reset();
    host.ShowTopScreen();
    accounts->hide();
  });
  return accounts;
}

frmTimePeriod* BuildTimePeriod(QtHost& host, frmDuPont& main) {
  auto* period = host.NewLateView<frmTimePeriod>(&main);
  QObject::connect(period, &ViewWindow::Finished, &main, [&host] { host.ShowTopScreen(); });
  return period;
}

}  // namespace

void CreateViewWindows(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  windows.Add<frmAccounts>([&host, &main] { return BuildAccounts(host, main); });
  windows.Add<frmFunding>([&windows] { return windows.Get<frmAccounts>().findChild<frmFunding*>(); });
  windows.Add<frmCritical>([&host, &main] { return host.NewLateView<frmCritical>(&main); });
  windows.Add<frmTimePeriod>([&host, &main] { return BuildTimePeriod(host, main); });

  host.onTimePeriodEntry = [&windows](double length) { windows.Get<frmTimePeriod>().TakeTypedLength(length); };
  // The Accounts keyboard button follows Data Entry Mode like the main window's.
  host.onStateChanged = [&windows, chart = host.onStateChanged] {
    if (chart) chart();
    if (frmAccounts* accounts = windows.IfBuilt<frmAccounts>()) accounts->ShowModes();
  };

  QObject::connect(main.Action(QStringLiteral("mnuViewAccounts")), &QAction::triggered, &main, [&host, &windows] {
    frmAccounts& accounts = windows.Get<frmAccounts>();
    host.screens().Push("FB");
    accounts.ShowInFront();
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget())) accounts.Box(2)->setFocus();
    // In Data Entry Mode the opening funding is asked for first.
    if (host.model().DataEntryMode) windows.Get<frmFunding>().Open();
  });
  QObject::connect(main.Action(QStringLiteral("mnuViewCriticalKeldray")), &QAction::triggered, &main,
                   [&host, &windows] {
                     host.screens().Push("FC");
                     windows.Get<frmCritical>().ShowInFront();
                   });
  QObject::connect(main.Action(QStringLiteral("mnuOptionsPeriod")), &QAction::triggered, &main,
                   [&windows] { windows.Get<frmTimePeriod>().Open(); });
}

}  // namespace keldray
