#include "files/places.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "files/file_io.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// Far beyond the installed default profile.
constexpr std::size_t kMaxDefaultProfileSize = std::size_t{16} << 20;

// A profile worth keeping: it can be read and holds something.
bool Usable(const fs::path& profile) {
  std::error_code ec;
  const auto size = fs::file_size(profile, ec);
  return !ec && size > 0 && std::ifstream(profile).is_open();
}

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
  const fs::file_status status = fs::status(profile, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return false;
    if (Usable(profile)) return true;
    // Empty (as an interrupted first run could leave it) or unreadable: it holds nothing to keep.
    if (!fs::remove(profile, ec)) return false;
  }
  if (profile.has_parent_path()) fs::create_directories(profile.parent_path(), ec);

  std::string text;
  if (!ReadWholeFile(defaultProfilePath, kMaxDefaultProfileSize, text).ok) return false;
  // Created whole under a temporary name and linked into place, which never replaces a profile
  // that another copy of the program seeded meanwhile: theirs stays.
  const FileResult created = CreateNewFile(profilePath, text);
  if (created.ok) {
    // An installed default is often read-only; the copy is the person's to change.
    fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  }
  return fs::is_regular_file(profile, ec) && Usable(profile);
}

Profile OpenUserProfile(const std::string& path) {
  SeedProfile(path, (fs::path(ProgramFolder()) / kProfileFileName).string());
  return Profile(path);
}

}  // namespace keldray
