/*
 * Sets up every window the main window can open by passing the same host and main window to each
 * area's Create function in turn.
 */
#include "ui/app/program_windows.h"

#include "ui/help/help_routes.h"
#include "ui/web/web_menu.h"
#include "ui/advisor/advisor_window.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/app/insight_windows.h"
#include "ui/reports/print_dialog.h"
#include "ui/targeting/target_window.h"
#include "ui/views/view_windows.h"

namespace keldray {

void CreateProgramWindows(QtHost& host, frmDuPont& main) {
  CreateTargetWindow(host, main);
  CreateViewWindows(host, main);
  CreateAdvisorWindow(host, main);
  CreateInsightWindows(host, main);
  CreateFileDialogs(host, main);
  CreateHelp(host, main);
  CreateWebServices(host, main);
  CreatePrintDialog(host, main);
}

}  // namespace keldray
