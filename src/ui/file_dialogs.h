#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Creates the description and file-selection dialogs (hidden) and wires the main window's commands that open them.
void CreateFileDialogs(QtHost& host, frmDuPont& main);

}  // namespace keldray
