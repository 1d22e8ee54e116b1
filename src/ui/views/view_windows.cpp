// Placeholder until Accounts, Critical Keldrays, Funding and Time Period windows land.
#include "ui/views/view_windows.h"

namespace keldray {

void CreateViewWindows(QtHost&, frmDuPont&) {}

}  // namespace keldray
