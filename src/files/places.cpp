#include "files/places.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Moves an unreadable profile out of the way under the first free name "NAME.unreadable",
// "NAME.unreadable2", ...; the name it took, or empty when it could not be moved.
std::string SetAside(const fs::path& profile) {
  for (int n = 1; n <= 99; ++n) {
    const fs::path aside = profile.string() + ".unreadable" + (n == 1 ? std::string() : std::to_string(n));
    // A hard link never replaces a file of that name, as a rename would.
    if (::link(profile.c_str(), aside.c_str()) == 0) {
      ::unlink(profile.c_str());
      return aside.string();
    }
    if (errno != EEXIST) return {};
  }
  return {};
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

bool SeedProfile(const std::string& profilePath, const std::string& defaultProfilePath, std::string* notice) {
  std::error_code ec;
  const fs::path profile = profilePath;
  const fs::file_status status = fs::status(profile, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return false;
    if (Usable(profile)) return true;
    if (fs::file_size(profile, ec) == 0 && !ec) {
      // Empty, as an interrupted first run could leave it: it holds nothing to keep.
      if (!fs::remove(profile, ec)) return false;
    } else {
      const int fd = ::open(profile.c_str(), O_RDONLY | O_CLOEXEC);
      const int why = fd < 0 ? errno : EIO;
      if (fd >= 0) ::close(fd);
      const std::string aside = SetAside(profile);
      if (aside.empty()) return false;
      if (notice) {
        *notice = profilePath + " cannot be read (" + std::strerror(why) + "). It is kept as " + aside +
                  " and the default settings are used instead.";
      }
    }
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

Profile OpenUserProfile(const std::string& path, Host* host) {
  std::string notice;
  SeedProfile(path, (fs::path(ProgramFolder()) / kProfileFileName).string(), &notice);
  if (host && !notice.empty()) {
    host->ShowMessage({std::string(kErrorTitle), notice, MessageIcon::Warning, MessageButtons::Ok});
  }
  return Profile(path);
}

}  // namespace keldray
