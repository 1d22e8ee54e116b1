#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Creates Target window and busy window (hidden) and wires the main window's commands that open them.
void CreateTargetWindow(QtHost& host, frmDuPont& main);

}  // namespace keldray
