/*
 * Reads whole files or standard input into memory up to a size cap, and holds the low-level
 * helpers that the file writers share: writing every byte despite signals, copying one descriptor
 * over another and flushing it, telling whether a process is gone, and reading a decimal number.
 * ReadWholeFile first undoes a rewrite that a crash cut short. It then opens without blocking and
 * refuses folders and anything that is not a regular file, unless it is standard input itself.
 * Only then does it return to blocking mode, so that ReadAll can wait for the end of the data.
 * FileExists, IsReadOnlyFile and the identity functions each rest on one stat or fstat.
 */
#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>

#include "files/file_io_detail.h"
#include "files/linked_rewrite.h"

namespace keldray {

namespace detail {

FileResult Failed(int err) { return {false, std::strerror(err)}; }
FileResult Failed(std::string_view text) { return {false, std::string(text)}; }

// Loops because write may take fewer bytes than asked; EINTR retries the same piece, and any other
// error returns its errno with part of the bytes written.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int WriteAllAndSync(int fd, std::string_view bytes) {
  if (const int e = WriteAll(fd, bytes); e != 0) return e;
  return ::fsync(fd) != 0 ? errno : 0;
}

int CopyContents(int from, int to) {
  // Both descriptors are rewound, so the copy starts at byte 0 whatever their offsets; the
  // ftruncate at total then cuts off old bytes, so copying 10 bytes over a 25-byte file leaves 10.
  if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) return errno;
  char buffer[64 * 1024];
  off_t total = 0;
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    if (const int e = WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(n))); e != 0) return e;
    total += n;
  }
  if (::ftruncate(to, total) != 0) return errno;
  return ::fsync(to) != 0 ? errno : 0;
}

// Signal 0 sends nothing and only checks that the process exists; EPERM means it exists under
// another user, so only ESRCH counts as gone, and a pid of 0 or below never does.
bool ProcessGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

std::optional<unsigned long long> DecimalNumber(std::string_view digits) {
  unsigned long long value = 0;
  // The first byte must be a digit and from_chars must consume the whole text, so "" and "12a"
  // give nothing, as does an overflow through ec.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace detail

namespace {

using detail::Descriptor;
using detail::Failed;

FileResult ReadAll(int fd, std::size_t maxSize, std::string& bytes) {
  bytes.clear();
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) return {true, {}};
    // Checked before appending, so bytes never grows past maxSize: a file of exactly maxSize bytes
    // is read, and one byte more fails.
    if (bytes.size() + static_cast<std::size_t>(n) > maxSize) return Failed(TooLargeText(maxSize));
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool SameAs(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string WriteFailureText(const std::string& path, const FileResult& result) {
  return result.readOnly ? path + " is a READ ONLY FILE" : path + "\n" + result.error;
}

std::string TooLargeText(std::size_t maxSize) {
  std::string limit;
  // The largest whole unit names the limit: 64 << 20 gives "64 MiB", 2048 gives "2 KiB", 1536
  // gives "1536 bytes".
  if (maxSize >= (std::size_t{1} << 20) && maxSize % (std::size_t{1} << 20) == 0) {
    limit = std::to_string(maxSize >> 20) + " MiB";
  } else if (maxSize >= 1024 && maxSize % 1024 == 0) {
    limit = std::to_string(maxSize >> 10) + " KiB";
  } else {
    limit = std::to_string(maxSize) + " bytes";
  }
  return "The file is too large: this program reads at most " + limit + " of it.";
}

FileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& bytes) {
  RecoverInterruptedRewrite(path);
  // Opening a pipe without O_NONBLOCK would wait for a writer that may never come.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return Failed(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failed(errno);
  if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
  // Any other kind is accepted only when it has the same device and inode as standard input, so
  // /dev/stdin reads while any other pipe is refused.
  if (!S_ISREG(st.st_mode)) {
    struct stat input {};
    if (::fstat(STDIN_FILENO, &input) != 0 || !SameAs(st, input)) return Failed(kNotRegularFile);
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // Non-blocking mode is cleared once the file is accepted, so that read waits for a pipe's data
  // rather than failing with EAGAIN.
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
  // The room left for fileName excludes the leading dot and the tail: with pid 42 the tail
  // ".42.keldray-tmp" is 15 bytes, so a nameMax of 255 keeps 239 bytes.
  const std::size_t room = nameMax > tail.size() + 1 ? nameMax - tail.size() - 1 : 0;
  std::size_t keep = std::min(room, fileName.size());
  // Never end inside a UTF-8 character.
  while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
  return "." + std::string(fileName.substr(0, keep)) + tail;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  // A missing file or anything that is not a regular file is never called read-only, so writers
  // can still create it.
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
