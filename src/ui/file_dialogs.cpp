// Placeholder until the description and file-selection dialogs land.
#include "ui/file_dialogs.h"

namespace keldray {

void CreateFileDialogs(QtHost&, frmDuPont&) {}

}  // namespace keldray
