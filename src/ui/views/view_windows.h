#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Creates the Accounts, Critical Keldrays, Funding and Time Period windows (hidden, owned by the main
// window) and wires the main window's commands that open them.
void CreateViewWindows(QtHost& host, frmDuPont& main);

}  // namespace keldray
