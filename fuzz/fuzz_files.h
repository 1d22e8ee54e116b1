#pragma once

// Helpers of the fuzz targets that read real files: one scratch file per process, and a host that
// answers every question at once.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "model/host.h"

namespace fuzzing {

// A file of this process's own under the temporary folder, made once and rewritten per input.
inline const std::string& ScratchFile() {
  static const std::string path = [] {
    std::string name = "/tmp/keldray-fuzz-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) std::abort();
    ::close(fd);
    return name;
  }();
  return path;
}

inline void WriteScratch(std::string_view bytes) {
  std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

class QuietHost : public keldray::Host {
 public:
  keldray::Answer ShowMessage(const keldray::Message&) override { return keldray::Answer::No; }
  std::optional<std::string> ChooseFile(const keldray::FileDialog&) override { return std::nullopt; }
};

}  // namespace fuzzing
