#pragma once

// The parts of start-up and shut-down that need no window: the first-run copy of the samples,
// the command line, where the main window goes, and what exit writes to the profile.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace keldray {

class Host;
class Model;
class Profile;
class RecentFiles;

inline constexpr std::array<std::string_view, 13> kSampleFiles = {
    "DEMO1.FIN",   "SAMPLE1.FIN", "SAMPLE2.FIN",          "SAMPLE3.FIN",          "SAMPLE5.FIN",
    "ZGTOUR.FIN",  "ZLEARN1.FIN", "ZLEARN2.FIN",          "ZLEARN3.FIN",          "ZLEARN4.FIN",
    "ZLEARN5.FIN", "Excel_to_Keldray.XLS", "Excel_to_Keldray.xlsx",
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

// Main window place and size, in twips: its client area, without the frame the window manager
// adds, so that exit writes what start-up applies whatever that frame measures.
struct WindowPlace {
  long left = 0, top = 0, width = 0, height = 0;  // when maximised, the place it is restored to
  bool maximized = false;
};
inline constexpr long kDefaultWindowWidth = 9690;
inline constexpr long kDefaultWindowHeight = 7365;

// A rectangle on the desktop, twips.
struct ScreenRect {
  long left = 0, top = 0, width = 0, height = 0;
};

struct ScreenMetrics {
  long width = 0, height = 0;            // the primary screen, twips
  long virtualLeft = 0, virtualTop = 0;  // all monitors together, twips
  long virtualWidth = 0, virtualHeight = 0;
  long border = 0;    // the window's outer width minus its client width
  long titleBar = 0;  // the height of the title bar above the client area
  // The usable area of each monitor, the primary first. None: the primary screen, at 0, 0.
  std::vector<ScreenRect> screens;
};

// The saved [Screen] place, each axis centred instead when it would leave the virtual screen, or
// when the title bar would not lie wholly on one monitor: a window that cannot be grabbed by its
// title bar comes back onto the screen. With nothing saved, the default size, made smaller in
// proportion where the primary monitor's usable area cannot hold it with its frame, centred there.
WindowPlace PlaceMainWindow(const Profile& profile, const ScreenMetrics& screen);

// Exit: Delta left and the save question asked (false: the program keeps running); then the recent
// files and the window place are written to the profile.
bool ExitProgram(Model& model, RecentFiles& recentFiles, Profile& profile, const WindowPlace& place);

}  // namespace keldray
