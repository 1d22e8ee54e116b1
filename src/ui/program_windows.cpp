/*
 * CreateProgramWindows hands the same host and main window to each creator in turn, from the
 * target window to the print dialog. Headless printing instead calls only the target and view
 * window creators.
 */
#include "ui/program_windows.h"

#include "services/help_routes.h"
#include "services/web_menu.h"
#include "ui/advisor/advisor_window.h"
#include "ui/file_dialogs.h"
#include "ui/insight/insight_windows.h"
#include "ui/reports/print_dialog.h"
#include "ui/target_window.h"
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
