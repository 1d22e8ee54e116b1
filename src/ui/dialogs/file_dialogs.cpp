/*
 * Registers the description and file-select dialogs with the main window's lazy windows, so each
 * dialog is built on its first Get. It then connects menu actions to them: title and notes open
 * the description dialog with the focus in the matching box, and the two consolidation items start
 * file selection by units or by periods.
 */
#include "ui/dialogs/file_dialogs.h"

#include <QAction>

#include "ui/dialogs/description_dialog.h"
#include "ui/dialogs/file_select_dialog.h"
#include "ui/dialogs/trial_balance_import.h"
#include "ui/chart/main_window.h"

namespace keldray {

void CreateFileDialogs(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  windows.Add<frmDescrip>([&host, &main] { return new frmDescrip(host, &main); });
  windows.Add<frmFileSelect>([&host, &main] { return new frmFileSelect(host, &main); });
  auto on = [&main](const char* name, auto slot) {
    QObject::connect(main.Action(QString::fromLatin1(name)), &QAction::triggered, &main, slot);
  };
  on("mnuOptionsTitle", [&windows] { windows.Get<frmDescrip>().ShowFor(frmDescrip::Focus::Title); });
  on("mnuOptionsNotes", [&windows] { windows.Get<frmDescrip>().ShowFor(frmDescrip::Focus::Notes); });
  on("mnuAdvancedConUnits", [&windows] { windows.Get<frmFileSelect>().Start(ConsolidateBy::Units); });
  on("mnuAdvancedConPeriod", [&windows] { windows.Get<frmFileSelect>().Start(ConsolidateBy::Periods); });
  on("mnuFileImportTrialBalance", [&host, &main] {
    // The revenue check runs only after a successful import. The focus goes back to the current
    // cell either way.
    if (ImportTrialBalance(host.model(), host.profile(), &main)) main.ShowRevenueIncrease();
    host.RefocusCurrentCell();
  });
}

}  // namespace keldray
