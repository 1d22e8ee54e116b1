#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Everything the main window opens, as the program sets it up at start-up: the Target, view,
// advisor, insight, file, help, web and print windows, each added to be built on first use, with
// the commands, keys and host calls that open them.
void CreateProgramWindows(QtHost& host, frmDuPont& main);

}  // namespace keldray
