/*
 * Builds the description dialog and the file-selection dialog once, hidden, as children of the
 * main window, and connects four main-window menu actions so that each shows one of them with a
 * focus or a consolidation choice.
 */
#include "ui/file_dialogs.h"

#include <QAction>

#include "ui/description_dialog.h"
#include "ui/file_select_dialog.h"
#include "ui/main_window.h"

namespace keldray {

void CreateFileDialogs(QtHost& host, frmDuPont& main) {
  auto* description = new frmDescrip(host, &main);
  auto* fileSelect = new frmFileSelect(host, &main);
  auto on = [&main](const char* name, auto slot) {
    QObject::connect(main.Action(QString::fromLatin1(name)), &QAction::triggered, &main, slot);
  };
  on("mnuOptionsTitle", [description] { description->ShowFor(frmDescrip::Focus::Title); });
  on("mnuOptionsNotes", [description] { description->ShowFor(frmDescrip::Focus::Notes); });
  // Both consolidation commands share one frmFileSelect; only the ConsolidateBy value handed to
  // Start tells the two apart.
  on("mnuAdvancedConUnits", [fileSelect] { fileSelect->Start(ConsolidateBy::Units); });
  on("mnuAdvancedConPeriod", [fileSelect] { fileSelect->Start(ConsolidateBy::Periods); });
}

}  // namespace keldray
