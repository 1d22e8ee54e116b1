#pragma once

// Pieces shared by the readers and writers of files/file_io.h; nothing outside them uses these.

#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <string_view>
#include <utility>

#include "files/file_io.h"

namespace keldray::detail {

FileResult Failed(int err);
FileResult Failed(std::string_view text);

// Closes its descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Writes every byte, retrying after signals. 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes);
// Writes every byte, then flushes them to the disk.
int WriteAllAndSync(int fd, std::string_view bytes);
// Copies the whole of from (from its start) over to (from its start), cuts to at its length and
// flushes it to the disk. 0 or the errno of the failure.
int CopyContents(int from, int to);

// True when no process of that id runs any more: what it left behind is nobody's work in progress.
bool ProcessGone(long pid);

// The number that a text of decimal digits alone spells; nothing for any other text or an overflow.
std::optional<unsigned long long> DecimalNumber(std::string_view digits);

}  // namespace keldray::detail
