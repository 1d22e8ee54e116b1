#include "files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <utility>

namespace keldray {

namespace {

namespace fs = std::filesystem;

FileResult Failed(int err) { return {false, std::strerror(err)}; }
FileResult Failed(std::string_view text) { return {false, std::string(text)}; }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

FileResult ReadAll(int fd, std::size_t maxSize, std::string& bytes) {
  bytes.clear();
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) return {true, {}};
    if (bytes.size() + static_cast<std::size_t>(n) > maxSize) return Failed("The file is too large.");
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) != 0 ? errno : 0;
}

bool SameAs(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::size_t NameMax(const fs::path& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<std::size_t>(max) : 255;
}

bool ProcessGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes the temporaries of fileName that writers killed before they finished have left behind.
void RemoveStaleTemporaries(const fs::path& folder, std::string_view fileName, std::size_t nameMax) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with('.') || !name.ends_with(kTemporarySuffix)) continue;
    const std::string_view rest = name.substr(0, name.size() - kTemporarySuffix.size());
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == rest.size() || rest.size() - dot > 10) continue;
    long pid = 0;
    bool digits = true;
    for (const char c : rest.substr(dot + 1)) {
      digits = digits && c >= '0' && c <= '9';
      pid = pid * 10 + (c - '0');
    }
    if (!digits || TemporaryName(fileName, pid, nameMax) != name || !ProcessGone(pid)) continue;
    struct stat st {};
    const fs::path stale = folder / name;
    if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
  }
  ::closedir(dir);
}

struct Temporary {
  fs::path path;
  int fd = -1;
};

// Creates this process's temporary for the target, clearing stale ones first.
Temporary CreateTemporary(const fs::path& target, int& err) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string fileName = target.filename().string();
  const std::size_t nameMax = NameMax(folder);
  RemoveStaleTemporaries(folder, fileName, nameMax);
  Temporary temp{folder / TemporaryName(fileName, static_cast<long>(::getpid()), nameMax)};
  for (int attempt = 0; attempt < 2; ++attempt) {
    temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (temp.fd >= 0 || errno != EEXIST) break;
    ::unlink(temp.path.c_str());  // left by an earlier process that had this process's id
  }
  err = temp.fd < 0 ? errno : 0;
  return temp;
}

mode_t NewFileMode(mode_t wanted) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return wanted & ~mask;
}

// The file a path finally names: a symbolic link's target rather than the link, even when that
// target does not exist yet.
bool Resolve(const std::string& path, fs::path& target, int& err) {
  std::error_code ec;
  target = path;
  for (int hops = 0; fs::is_symlink(target, ec); ++hops) {
    if (hops == 40) {
      err = ELOOP;
      return false;
    }
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) {
      err = ec.value();
      return false;
    }
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return true;
}

}  // namespace

FileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& bytes) {
  // Opening a pipe without O_NONBLOCK would wait for a writer that may never come.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return Failed(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failed(errno);
  if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
  if (!S_ISREG(st.st_mode)) {
    struct stat input {};
    if (::fstat(STDIN_FILENO, &input) != 0 || !SameAs(st, input)) return Failed(kNotRegularFile);
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return Failed(errno);
  return ReadAll(fd.get(), maxSize, bytes);
}

FileResult ReadStandardInput(std::size_t maxSize, std::string& bytes) {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0) return Failed(errno);
  if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
  return ReadAll(STDIN_FILENO, maxSize, bytes);
}

std::string TemporaryName(std::string_view fileName, long pid, std::size_t nameMax) {
  const std::string tail = "." + std::to_string(pid) + std::string(kTemporarySuffix);
  const std::size_t room = nameMax > tail.size() + 1 ? nameMax - tail.size() - 1 : 0;
  std::size_t keep = std::min(room, fileName.size());
  // Never end inside a UTF-8 character.
  while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
  return "." + std::string(fileName.substr(0, keep)) + tail;
}

FileResult ReplaceFile(const std::string& path, std::string_view bytes) {
  fs::path target;
  int err = 0;
  if (!Resolve(path, target, err)) return Failed(err);

  struct stat st {};
  mode_t mode = NewFileMode(0666);
  bool linked = false;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
    if (!S_ISREG(st.st_mode)) return Failed(kNotRegularFile);
    if (IsReadOnlyFile(target.string())) return {false, "Read-only file", true};
    mode = st.st_mode & 07777;
    linked = st.st_nlink > 1;
  } else if (errno != ENOENT) {
    return Failed(errno);
  }

  Temporary temp = CreateTemporary(target, err);
  if (temp.fd < 0) return Failed(err);
  Descriptor fd(temp.fd);
  auto fail = [&temp](int e) {
    ::unlink(temp.path.c_str());
    return Failed(e);
  };
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (const int e = WriteAll(fd.get(), bytes); e != 0) return fail(e);
  if (::close(fd.release()) != 0) return fail(errno);

  if (!linked) {
    if (::rename(temp.path.c_str(), target.c_str()) != 0) return fail(errno);
    return {true, {}};
  }
  // Renaming would give this name a file of its own and leave the other names on the old one.
  Descriptor in(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  const int e = in.get() < 0 ? errno : WriteAll(in.get(), bytes);
  if (e != 0) {
    // The file may now be cut short; the new contents stay whole in the temporary.
    return Failed(std::string(std::strerror(e)) + "\nThe new contents are kept in " + temp.path.string());
  }
  ::unlink(temp.path.c_str());
  return {true, {}};
}

FileResult CreateNewFile(const std::string& path, std::string_view bytes, mode_t mode) {
  int err = 0;
  Temporary temp = CreateTemporary(path, err);
  if (temp.fd < 0) return Failed(err);
  Descriptor fd(temp.fd);
  int e = ::fchmod(fd.get(), NewFileMode(mode)) != 0 ? errno : WriteAll(fd.get(), bytes);
  if (e == 0 && ::close(fd.release()) != 0) e = errno;
  // A hard link, unlike a rename, never replaces a file that appeared meanwhile.
  if (e == 0 && ::link(temp.path.c_str(), path.c_str()) != 0) e = errno;
  ::unlink(temp.path.c_str());
  return e == 0 ? FileResult{true, {}} : Failed(e);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The owner's bit counts even for the superuser, whom access() would let through.
  return (st.st_mode & S_IWUSR) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

std::optional<FileIdentity> IdentityOfStandardInput() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

}  // namespace keldray
