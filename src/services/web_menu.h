#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Creates the download window (hidden) and the mailer, and wires the File menu's "On-the-&Web"
// submenu to them, with its rules: "&Web Information Service" needs a library address, "&View
// Downloaded Readme" a downloaded read-me. The screen picture goes when the program ends.
void CreateWebServices(QtHost& host, frmDuPont& main);

}  // namespace keldray
