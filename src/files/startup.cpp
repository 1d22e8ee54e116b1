#include "files/startup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/file_io.h"
#include "files/model_document.h"
#include "files/profile.h"
#include "files/recent_files.h"
#include "model/model.h"

namespace keldray {

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Papers" from user-dirs.dirs, with $HOME expanded.
std::string DocumentsFromUserDirs(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::string text;
  if (!ReadWholeFile(config + "/user-dirs.dirs", 1 << 20, text).ok) return {};
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
  const auto at = text.find(kKey);
  if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return {};
  const auto start = at + kKey.size();
  const auto end = text.find('"', start);
  if (end == std::string::npos) return {};
  std::string folder = text.substr(start, end - start);
  if (folder.starts_with("$HOME")) folder.replace(0, 5, home);
  return folder;
}

// Far beyond any sample the program installs.
constexpr std::size_t kMaxSampleSize = std::size_t{64} << 20;

long Round(double v) { return std::lround(v); }

// A saved number of twips, or the default when the profile has none.
long SavedTwips(const Profile& profile, std::string_view key, double fallback) {
  const std::string text = profile.Read("Screen", key);
  const double saved = std::strtod(text.c_str(), nullptr);
  // A number no screen could have would not fit a long: it counts as missing.
  if (text.empty() || !std::isfinite(saved) || std::fabs(saved) > 1e12) return Round(fallback);
  return Round(saved);
}

bool Within(long from, long to, long start, long length) { return from >= start && to <= start + length; }

// The title bar is the strip of the window's width just above its client area. When no monitor
// holds all of it, the window is centred on the monitor under the middle of the bar (else the
// primary one) along each axis on which the bar leaves it, never so high that the bar is cut.
WindowPlace KeepTitleBarOnScreen(WindowPlace p, const ScreenMetrics& s) {
  std::vector<ScreenRect> screens = s.screens;
  if (screens.empty()) screens.push_back({0, 0, s.width, s.height});
  const long barTop = p.top - s.titleBar;
  for (const ScreenRect& r : screens) {
    if (Within(p.left, p.left + p.width, r.left, r.width) && Within(barTop, p.top, r.top, r.height)) return p;
  }
  ScreenRect target = screens.front();
  const long middle = p.left + p.width / 2;
  for (const ScreenRect& r : screens) {
    if (Within(middle, middle, r.left, r.width)) {
      target = r;
      break;
    }
  }
  if (!Within(p.left, p.left + p.width, target.left, target.width)) {
    p.left = std::max(target.left, target.left + Round((target.width - p.width) / 2.0));
  }
  if (!Within(barTop, p.top, target.top, target.height)) {
    p.top = std::max(target.top + s.titleBar, target.top + Round((target.height - p.height) / 2.0));
  }
  return p;
}

}  // namespace

std::string DocumentsFolder() {
  if (std::string folder = Environment("XDG_DOCUMENTS_DIR"); !folder.empty()) return folder;
  const std::string home = Environment("HOME");
  if (std::string folder = DocumentsFromUserDirs(home); !folder.empty()) return folder;
  return home + "/Documents";
}

std::string UserModelsFolder() { return DocumentsFolder() + "/Keldray/Models"; }

bool CopySamplesOnFirstRun(Profile& profile, Host& host, const std::string& programFolder,
                           const std::string& modelsFolder) {
  if (profile.Read("Defaults", "UserDocsCopied") == "Y") return false;
  std::error_code ec;
  fs::create_directories(modelsFolder, ec);
  for (std::string_view name : kSampleFiles) {
    // A sample the installation lacks is left out; the others still arrive.
    std::string bytes;
    if (ReadWholeFile((fs::path(programFolder) / name).string(), kMaxSampleSize, bytes).ok) {
      ReplaceFile((fs::path(modelsFolder) / name).string(), bytes);
    }
  }
  WriteProfile(profile, host, "Defaults", "UserDocsCopied", "Y");
  WriteProfile(profile, host, "Defaults", "RecentFile1", modelsFolder + "/DEMO1.FIN");
  return true;
}

StartupFile ClassifyCommandLine(std::string_view line) {
  if (line.empty() || line.front() == '-') return StartupFile::None;
  if (line.front() == '/' && line.find('/', 1) == std::string_view::npos) return StartupFile::None;
  if (line.find(".fin") != std::string_view::npos || line.find(".FIN") != std::string_view::npos) {
    return StartupFile::Model;
  }
  if (line.find(".txt") != std::string_view::npos || line.find(".TXT") != std::string_view::npos) {
    return StartupFile::Text;
  }
  return StartupFile::None;
}

WindowPlace PlaceMainWindow(const Profile& profile, const ScreenMetrics& s) {
  // The usable area leaves out panels and docks; a large scale factor leaves little of a small screen.
  const ScreenRect area = s.screens.empty() ? ScreenRect{0, 0, s.width, s.height} : s.screens.front();
  const double fit = std::min({1.0, double(area.width - s.border) / kDefaultWindowWidth,
                               double(area.height - s.titleBar - s.border) / kDefaultWindowHeight});
  const double width = kDefaultWindowWidth * std::max(fit, 0.0), height = kDefaultWindowHeight * std::max(fit, 0.0);
  WindowPlace p;
  p.top = SavedTwips(profile, "ScreenTop", area.top + (area.height - height + s.titleBar) / 2.0);
  p.left = SavedTwips(profile, "ScreenLeft", area.left + (area.width - width) / 2.0);
  p.width = SavedTwips(profile, "ScreenWidth", width);
  p.height = SavedTwips(profile, "ScreenHeight", height);
  p.maximized = profile.Read("Screen", "ScreenMaximized") == "1";
  const long right = p.left + p.width - s.border;
  if (right < s.virtualLeft || right > s.virtualWidth) p.left = Round((s.width - p.width) / 2.0);
  const long bottom = p.top + p.height + s.border;
  if (bottom < s.virtualTop || bottom > s.virtualHeight) p.top = Round((s.height - p.height) / 2.0);
  return KeepTitleBarOnScreen(p, s);
}

bool ExitProgram(Model& model, RecentFiles& recentFiles, Profile& profile, const WindowPlace& place) {
  if (model.DeltaMode) model.ToggleDelta();
  if (!ConfirmSaveChanges(model)) return false;
  recentFiles.Save(profile, model.host());
  Host& host = model.host();
  WriteProfile(profile, host, "Screen", "ScreenTop", std::to_string(place.top));
  WriteProfile(profile, host, "Screen", "ScreenLeft", std::to_string(place.left));
  WriteProfile(profile, host, "Screen", "ScreenWidth", std::to_string(place.width));
  WriteProfile(profile, host, "Screen", "ScreenHeight", std::to_string(place.height));
  WriteProfile(profile, host, "Screen", "ScreenMaximized", place.maximized ? "1" : "0");
  return true;
}

}  // namespace keldray
