#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Starts the program's help (pages in the program folder's "help") and wires the Help menu, the
// web pages, the user's guide and the owner dialog ("&Owner..." on the Options menu), which is built
// on first use.
void CreateHelp(QtHost& host, frmDuPont& main);

}  // namespace keldray
