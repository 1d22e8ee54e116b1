#pragma once

#include <QString>

namespace keldray {

class QtHost;
class frmAbout;
class frmDuPont;

// The whole start-up, in order: the splash, the first-run copy of the samples, the recent files,
// an empty model, the colours, the command line's file, the window's place; then the window shows.
void StartProgram(QtHost& host, frmDuPont& main, frmAbout& about, const QString& commandLine);

// A version whose minor number or revision cannot be written into model files.
bool VersionReleasable(int minor, int revision);

}  // namespace keldray
