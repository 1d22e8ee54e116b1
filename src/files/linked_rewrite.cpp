/*
 * Gives a file with several names new contents without a rename, keeping a whole copy of its old
 * contents beside it until the new ones are in. The copy's name carries the file's device and
 * inode numbers and the writer's process id. That is what lets RecoverInterruptedRewrite, run
 * later by any process, tell which file a leftover copy belongs to and whether its writer has
 * died. Both functions work only in the target's own folder.
 */
#include "files/linked_rewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files/file_io_detail.h"

namespace keldray {

namespace {

namespace fs = std::filesystem;
using detail::Descriptor;
using detail::Failed;

constexpr std::string_view kOldPrefix = ".keldray-old.";
constexpr std::string_view kPartSuffix = ".part";

// For example device 2049, inode 131 and process 4711 give ".keldray-old.2049.131.4711".
std::string OldCopyName(const struct stat& st, long pid) {
  return std::string(kOldPrefix) + std::to_string(st.st_dev) + "." + std::to_string(st.st_ino) + "." +
         std::to_string(pid);
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Makes a rename or an unlink in the folder last through a crash.
void SyncFolder(const fs::path& folder) {
  const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// Puts the contents of the file at from over the file open as to.
bool CopyBack(const fs::path& from, int to) {
  const Descriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  return in.get() >= 0 && detail::CopyContents(in.get(), to) == 0;
}

// An old-contents file's name taken apart: ".keldray-old.DEV.INO.PID" with or without ".part".
struct OldCopy {
  unsigned long long device = 0, inode = 0;
  long pid = -1;
  bool part = false;
};

// Needs exactly three dot-separated decimal numbers after the prefix: the first two followed by a
// dot, the third not. ".keldray-old.2049.131.4711.part" gives device 2049, inode 131, process 4711
// and part set; an extra or missing field returns false.
bool ParseOldCopy(std::string_view name, OldCopy& copy) {
  if (!name.starts_with(kOldPrefix)) return false;
  name.remove_prefix(kOldPrefix.size());
  copy.part = name.ends_with(kPartSuffix);
  if (copy.part) name.remove_suffix(kPartSuffix.size());
  unsigned long long numbers[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = name.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return false;
    const auto number = detail::DecimalNumber(name.substr(0, dot));
    if (!number) return false;
    numbers[i] = *number;
    name = i < 2 ? name.substr(dot + 1) : std::string_view();
  }
  copy.device = numbers[0];
  copy.inode = numbers[1];
  // A process id of zero or above one billion rejects the name, so such a copy is never taken as a
  // leftover.
  copy.pid = numbers[2] > 1'000'000'000 ? -1 : static_cast<long>(numbers[2]);
  return copy.pid > 0;
}

}  // namespace

FileResult RewriteInPlace(const std::string& target, int newContents) {
  Descriptor out(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  // A target that cannot be opened, a symbolic link included (O_NOFOLLOW), fails before any copy
  // is made.
  if (out.get() < 0 || ::fstat(out.get(), &st) != 0) return Failed(errno);
  const fs::path folder = FolderOf(target);
  const fs::path old = folder / OldCopyName(st, static_cast<long>(::getpid()));
  const fs::path part = old.string() + std::string(kPartSuffix);

  // The old contents whole on disk first; only a complete copy ever takes the name without ".part".
  int e = 0;
  {
    const Descriptor copy(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    e = copy.get() < 0 ? errno : detail::CopyContents(out.get(), copy.get());
  }
  if (e == 0 && ::rename(part.c_str(), old.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(part.c_str());
    return Failed(e);
  }
  SyncFolder(folder);

  e = detail::CopyContents(newContents, out.get());
  // When the new contents fail part way, the old ones are copied back; only if that fails too is
  // the old copy left on disk and named in the message.
  if (e != 0 && !CopyBack(old, out.get())) {
    return Failed(std::string(std::strerror(e)) + "\nThe old contents are kept in " + old.string());
  }
  ::unlink(old.c_str());
  SyncFolder(folder);
  return e == 0 ? FileResult{true, {}} : Failed(e);
}

void RecoverInterruptedRewrite(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return;
  struct stat st {};
  // Only a file with other names is ever rewritten in place; the folder is not read for others.
  if (::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return;
  const fs::path folder = FolderOf(resolved);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  bool cleared = false;
  while (const dirent* entry = ::readdir(dir)) {
    OldCopy copy;
    // Copies whose writer is still running belong to a rewrite in progress and are skipped.
    if (!ParseOldCopy(entry->d_name, copy) || !detail::ProcessGone(copy.pid)) continue;
    const fs::path found = folder / entry->d_name;
    if (copy.part) {
      // A dead writer's .part file is removed whichever file it was copying, since that file was
      // never touched.
      cleared = ::unlink(found.c_str()) == 0 || cleared;
    } else if (copy.device == st.st_dev && copy.inode == st.st_ino) {
      const Descriptor out(::open(resolved, O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
      // Only a complete copy of this very file (same device and inode) is copied back, and it is
      // removed only after the copy-back worked.
      if (out.get() >= 0 && CopyBack(found, out.get())) cleared = ::unlink(found.c_str()) == 0 || cleared;
    }
  }
  ::closedir(dir);
  if (cleared) SyncFolder(folder);
}

}  // namespace keldray
