#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Adds the Accounts, Critical Keldrays, Funding and Time Period windows to the main window's windows
// built on first use, and wires the commands and the host's calls that open them.
void CreateViewWindows(QtHost& host, frmDuPont& main);

}  // namespace keldray
