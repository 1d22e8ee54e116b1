// Placeholder until Target window and busy window land.
#include "ui/target_window.h"

namespace keldray {

void CreateTargetWindow(QtHost&, frmDuPont&) {}

}  // namespace keldray
