#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Creates the mailer, adds the download window to the main window's windows built on first use, and
// wires the File menu's "On-the-&Web" submenu to them, with its rules: "&Web Information Service"
// needs a library address, "&View Downloaded Readme" a downloaded read-me. The screen picture goes
// when the program ends.
void CreateWebServices(QtHost& host, frmDuPont& main);

}  // namespace keldray
