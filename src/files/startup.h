#pragma once

// The parts of start-up and shut-down that need no window: the first-run copy of the samples,
// the command line, where the main window goes, and what exit writes to the profile.

#include <array>
#include <string>
#include <string_view>

namespace keldray {

class Host;
class Model;
class Profile;
class RecentFiles;

inline constexpr std::array<std::string_view, 12> kSampleFiles = {
    "DEMO1.FIN",   "SAMPLE1.FIN", "SAMPLE2.FIN", "SAMPLE3.FIN", "SAMPLE5.FIN", "ZGTOUR.FIN",
    "ZLEARN1.FIN", "ZLEARN2.FIN", "ZLEARN3.FIN", "ZLEARN4.FIN", "ZLEARN5.FIN", "Excel_to_Keldray.XLS",
};

// The person's documents folder: $XDG_DOCUMENTS_DIR, else the one named in user-dirs.dirs, else
// ~/Documents.
std::string DocumentsFolder();
// Where the samples go: the documents folder + "/Keldray/Models".
std::string UserModelsFolder();

// On the first run (UserDocsCopied is not "Y") copies the samples from the program folder into the
// models folder, replacing files of the same names, and makes DEMO1.FIN recent file 1. True when
// it copied.
bool CopySamplesOnFirstRun(Profile& profile, Host& host, const std::string& programFolder,
                           const std::string& modelsFolder);

enum class StartupFile { None, Model, Text };

// What the command line asks to open: a model file when it contains ".fin" or ".FIN", else a text
// file when it contains ".txt" or ".TXT". Switches ("-x", or "/x" without a folder in it) open
// nothing; an absolute path is a file like any other.
StartupFile ClassifyCommandLine(std::string_view commandLine);

// Main window place and size, in twips.
struct WindowPlace {
  long left = 0, top = 0, width = 0, height = 0;
};
inline constexpr long kDefaultWindowWidth = 9690;
inline constexpr long kDefaultWindowHeight = 7365;

struct ScreenMetrics {
  long width = 0, height = 0;            // the primary screen, twips
  long virtualLeft = 0, virtualTop = 0;  // all monitors together, twips
  long virtualWidth = 0, virtualHeight = 0;
  long border = 0;  // the window's outer width minus its client width
};

// The saved [Screen] place, each axis centred instead when it would leave the virtual screen.
WindowPlace PlaceMainWindow(const Profile& profile, const ScreenMetrics& screen);

// Exit: Delta left and the save question asked (false: the program keeps running); then the recent
// files and the window place are written to the profile.
bool ExitProgram(Model& model, RecentFiles& recentFiles, Profile& profile, const WindowPlace& place);

}  // namespace keldray
