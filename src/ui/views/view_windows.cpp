#include "ui/views/view_windows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "ui/cell_box.h"
#include "ui/main_window.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"
#include "ui/views/funding_window.h"
#include "ui/views/time_period_window.h"

namespace keldray {

void CreateViewWindows(QtHost& host, frmDuPont& main) {
  const auto* ownerName =
      main.centralWidget()->findChild<QLabel*>(QStringLiteral("lblClientName"), Qt::FindDirectChildrenOnly);
  auto* accounts = new frmAccounts(host, &main, ownerName);
  auto* critical = new frmCritical(host, &main);
  // Funding belongs to Accounts: the window manager keeps it on top of the view it opens from.
  auto* funding = new frmFunding(host, accounts);
  auto* period = new frmTimePeriod(host, &main);
  for (CellView* view : std::initializer_list<CellView*>{accounts, critical, funding, period}) host.AddView(view);

  host.onTimePeriodEntry = [period = QPointer(period)](double length) {
    if (period) period->TakeTypedLength(length);
  };
  // The Accounts keyboard button follows Data Entry Mode like the main window's.
  host.onStateChanged = [accounts = QPointer(accounts), chart = host.onStateChanged] {
    if (chart) chart();
    if (accounts) accounts->ShowModes();
  };

  QObject::connect(main.Action(QStringLiteral("mnuViewAccounts")), &QAction::triggered, accounts,
                   [&host, accounts, funding] {
                     host.screens().Push("FB");
                     accounts->ShowInFront();
                     if (!qobject_cast<QLineEdit*>(QApplication::focusWidget())) accounts->Box(2)->setFocus();
                     // In Data Entry Mode the opening funding is asked for first.
                     if (host.model().DataEntryMode) funding->Open();
                   });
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

  QObject::connect(main.Action(QStringLiteral("mnuViewCriticalKeldray")), &QAction::triggered, critical,
                   [&host, critical] {
                     host.screens().Push("FC");
                     critical->ShowInFront();
                   });

  QObject::connect(main.Action(QStringLiteral("mnuOptionsPeriod")), &QAction::triggered, period,
                   [period] { period->Open(); });
  QObject::connect(period, &ViewWindow::Finished, &main, [&host] { host.ShowTopScreen(); });
}

}  // namespace keldray
