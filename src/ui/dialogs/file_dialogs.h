#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Adds the description and file-selection dialogs to the main window's windows built on first use,
// and wires the main window's commands that open them.
void CreateFileDialogs(QtHost& host, frmDuPont& main);

}  // namespace keldray
