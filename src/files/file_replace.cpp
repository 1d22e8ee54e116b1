// Writing files: PendingFile, ReplaceFile and CreateNewFile of files/file_io.h.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/file_io.h"
#include "files/file_io_detail.h"
#include "files/linked_rewrite.h"

namespace keldray {

namespace {

namespace fs = std::filesystem;
using detail::Descriptor;
using detail::Failed;

constexpr int kMostLinkHops = 40;  // as the kernel allows

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::size_t NameMax(const fs::path& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<std::size_t>(max) : 255;
}

// Removes the temporaries of fileName that writers killed before they finished have left behind.
// None of them is ever the only copy of anything: the file they were for is untouched.
void RemoveStaleTemporaries(const fs::path& folder, std::string_view fileName, std::size_t nameMax) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with('.') || !name.ends_with(kTemporarySuffix)) continue;
    const std::string_view rest = name.substr(0, name.size() - kTemporarySuffix.size());
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || rest.size() - dot > 10) continue;
    const auto pid = detail::DecimalNumber(rest.substr(dot + 1));
    if (!pid || TemporaryName(fileName, static_cast<long>(*pid), nameMax) != name) continue;
    if (!detail::ProcessGone(static_cast<long>(*pid))) continue;
    struct stat st {};
    const fs::path stale = folder / name;
    if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
  }
  ::closedir(dir);
}

mode_t NewFileMode(mode_t wanted) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return wanted & ~mask;
}

// Nobody else can have planted the link: it is ours or the superuser's, or its folder is ours and
// writable by nobody else.
bool SafeToFollow(const struct stat& link, const struct stat& folder) {
  const uid_t me = ::geteuid();
  if (link.st_uid == me || link.st_uid == 0) return true;
  return folder.st_uid == me && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file a path finally names: a symbolic link's target rather than the link, even when that
// target does not exist yet; a link that links refuses stops the search with its refusal.
FileResult Resolve(const std::string& path, LinkRule links, fs::path& target) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {true, {}};
    if (links == LinkRule::Refuse) {
      return Failed(target.string() + " is a symbolic link: a downloaded file is never written through one.");
    }
    struct stat folder {};
    if (::stat(FolderOf(target).c_str(), &folder) != 0) return Failed(errno);
    if (!SafeToFollow(link, folder)) {
      return Failed(target.string() +
                    " is a symbolic link that another user made in a folder others can write: it is not followed.");
    }
    if (hops == kMostLinkHops) return Failed(ELOOP);
    std::error_code ec;
    const fs::path to = fs::read_symlink(target, ec);
    if (ec) return Failed(ec.value());
    target = to.is_absolute() ? to : FolderOf(target) / to;
  }
}

// What a write would replace: the file at target after links, its permissions, and whether it has
// other names. Refuses what must not be replaced.
struct Destination {
  fs::path target;
  mode_t mode = 0;
  bool linked = false;
};

FileResult Inspect(const std::string& path, LinkRule links, Destination& destination) {
  // A pipe reached through a link of the kernel's (/dev/stdout, /proc/self/fd/1) is named by a
  // target ("pipe:[...]") that is no path: it is told as what it is.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    return Failed(S_ISDIR(named.st_mode) ? std::string(std::strerror(EISDIR)) : std::string(kNotRegularFile));
  }
  if (FileResult resolved = Resolve(path, links, destination.target); !resolved.ok) return resolved;
  struct stat st {};
  destination.mode = NewFileMode(0666);
  if (::stat(destination.target.c_str(), &st) != 0) return errno == ENOENT ? FileResult{true, {}} : Failed(errno);
  if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
  if (!S_ISREG(st.st_mode)) return Failed(kNotRegularFile);
  if (IsReadOnlyFile(destination.target.string())) return {false, "Read-only file", true};
  destination.mode = st.st_mode & 07777;
  destination.linked = st.st_nlink > 1;
  return {true, {}};
}

// Creates this process's temporary for the target, clearing stale ones first.
int CreateTemporary(const fs::path& target, mode_t mode, std::string& temporary) {
  const fs::path folder = FolderOf(target);
  const std::string fileName = target.filename().string();
  const std::size_t nameMax = NameMax(folder);
  RemoveStaleTemporaries(folder, fileName, nameMax);
  temporary = (folder / TemporaryName(fileName, static_cast<long>(::getpid()), nameMax)).string();
  int fd = -1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Read and write: a file with other names is later rewritten from it.
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) break;
    ::unlink(temporary.c_str());  // left by an earlier process that had this process's id
  }
  if (fd < 0) return -errno;
  if (::fchmod(fd, mode) != 0) {
    const int e = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return -e;
  }
  return fd;
}

}  // namespace

PendingFile::PendingFile(const std::string& path, LinkRule links) : path_(path), links_(links) {
  Destination destination;
  status_ = Inspect(path, links, destination);
  if (!status_.ok) return;
  RecoverInterruptedRewrite(destination.target.string());
  fd_ = CreateTemporary(destination.target, destination.mode, temporary_);
  if (fd_ < 0) status_ = Failed(-fd_);
}

PendingFile::~PendingFile() { Abandon(); }

void PendingFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool PendingFile::Append(std::string_view bytes) {
  if (!status_.ok || fd_ < 0) return false;
  if (const int e = detail::WriteAll(fd_, bytes); e != 0) {
    status_ = Failed(e);
    Abandon();
    return false;
  }
  size_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

FileResult PendingFile::Commit() {
  if (!status_.ok || fd_ < 0) {
    if (status_.ok) status_ = Failed(EBADF);
    return status_;
  }
  // The file is looked at again: it may have changed while the pieces came.
  Destination destination;
  FileResult now = Inspect(path_, links_, destination);
  if (now.ok && ::fsync(fd_) != 0) now = Failed(errno);
  if (now.ok && destination.linked) {
    now = RewriteInPlace(destination.target.string(), fd_);
  } else if (now.ok && ::rename(temporary_.c_str(), destination.target.c_str()) != 0) {
    now = Failed(errno);
  } else if (now.ok) {
    temporary_.clear();  // it is the file now
  }
  Abandon();
  status_ = now;
  return status_;
}

FileResult CheckReplaceable(const std::string& path, LinkRule links) {
  Destination destination;
  if (FileResult inspected = Inspect(path, links, destination); !inspected.ok) return inspected;
  // The temporary goes into the folder: it must be there and take new files.
  struct stat folder {};
  const fs::path where = FolderOf(destination.target);
  if (::stat(where.c_str(), &folder) != 0) return Failed(errno);
  if (!S_ISDIR(folder.st_mode)) return Failed(ENOTDIR);
  if (::access(where.c_str(), W_OK | X_OK) != 0) return Failed(errno);
  return {true, {}};
}

FileResult ReplaceFile(const std::string& path, std::string_view bytes, LinkRule links) {
  PendingFile file(path, links);
  file.Append(bytes);
  return file.Commit();
}

FileResult CreateNewFile(const std::string& path, std::string_view bytes, mode_t mode) {
  std::string temporary;
  const Descriptor fd(CreateTemporary(path, NewFileMode(mode), temporary));
  if (fd.get() < 0) return Failed(-fd.get());
  int e = detail::WriteAllAndSync(fd.get(), bytes);
  // A hard link, unlike a rename, never replaces a file that appeared meanwhile.
  if (e == 0 && ::link(temporary.c_str(), path.c_str()) != 0) e = errno;
  ::unlink(temporary.c_str());
  return e == 0 ? FileResult{true, {}} : Failed(e);
}

}  // namespace keldray
