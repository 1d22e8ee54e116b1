#include "files/places.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace keldray {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string DefaultProfilePath() {
  if (std::string path = Environment("KELDRAY_INI"); !path.empty()) return path;
  if (const std::string config = Environment("XDG_CONFIG_HOME"); !config.empty()) {
    return (fs::path(config) / "keldray" / kProfileFileName).string();
  }
  if (const std::string home = Environment("HOME"); !home.empty()) {
    return (fs::path(home) / ".config" / "keldray" / kProfileFileName).string();
  }
  return std::string(kProfileFileName);
}

std::string ProgramFolder() {
  if (std::string folder = Environment("KELDRAY_HOME"); !folder.empty()) return folder;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "data";
  const fs::path beside = program.parent_path() / "data";
  // An installed program keeps its files in share/keldray beside bin/; a build tree keeps them in
  // data beside the program, which wins so that a build never picks up an installed copy.
  const fs::path installed = program.parent_path().parent_path() / "share" / "keldray";
  if (!fs::is_directory(beside, ec) && fs::is_directory(installed, ec)) return installed.string();
  return beside.string();
}

bool SeedProfile(const std::string& profilePath, const std::string& defaultProfilePath) {
  std::error_code ec;
  const fs::path profile = profilePath;
  if (fs::exists(profile, ec)) return fs::is_regular_file(profile, ec);
  if (profile.has_parent_path()) fs::create_directories(profile.parent_path(), ec);

  // Copy under another name first, so an interrupted copy never passes for a profile.
  fs::path temp = profile;
  temp += ".tmp";
  fs::remove(temp, ec);
  if (!fs::copy_file(defaultProfilePath, temp, ec)) {
    fs::remove(temp, ec);
    return false;
  }
  // An installed default is often read-only; the copy is the person's to change.
  fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  // Another copy of the program may have seeded it meanwhile; theirs stays.
  if (!fs::exists(profile, ec)) fs::rename(temp, profile, ec);
  fs::remove(temp, ec);
  return fs::is_regular_file(profile, ec);
}

Profile OpenUserProfile(const std::string& path) {
  SeedProfile(path, (fs::path(ProgramFolder()) / kProfileFileName).string());
  return Profile(path);
}

}  // namespace keldray
