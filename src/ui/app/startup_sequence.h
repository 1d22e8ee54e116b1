#pragma once

#include <QString>
#include <optional>

namespace keldray {

class QtHost;
class frmAbout;
class frmDuPont;

// The whole start-up, in order: the splash, the first-run copy of the samples, the recent files,
// an empty model, the colours, the command line's file, the window's place; then the window shows.
void StartProgram(QtHost& host, frmDuPont& main, frmAbout& about, const QString& commandLine);

// Opens the model or imports the text file that a command line names (after the save question);
// any other command line opens nothing.
void OpenCommandLineFile(QtHost& host, frmDuPont& main, const QString& commandLine);

// What a second start hands to the running program: its command line with a relative file made
// absolute against the second start's folder. Nullopt when the command line is a switch that the
// second start must carry out itself.
std::optional<QString> HandOverCommandLine(const QString& commandLine);

// A second start's command line in the running program: its file opened as at start-up, then the
// window raised. While a modal box is up the file waits for it to close.
void TakeSecondStart(QtHost& host, frmDuPont& main, const QString& commandLine);

// A version whose minor number or revision cannot be written into model files.
bool VersionReleasable(int minor, int revision);

}  // namespace keldray
