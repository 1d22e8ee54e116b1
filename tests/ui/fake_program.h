#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace keldray::testing {

// A stand-in for a desktop tool (mail hand-over, file viewer), first on PATH while it lives. It
// records its arguments, keeps a copy of the last file named in them and its folder's permissions
// (as they were while the tool ran), writes the given output text and ends with the given status and error text. Made
// absent, the PATH holds only its empty folder, so the tool is not found at all.
class FakeProgram {
 public:
  enum class Presence { Present, Absent };

  explicit FakeProgram(const std::string& name, int exitCode = 0, const std::string& errorText = "",
                       Presence presence = Presence::Present, const std::string& outputText = "") {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    if (presence == Presence::Present) {
      const std::string program = dir_.File(name);
      // NUL after each argument, so blanks and empty arguments stay as they were; the record
      // appears whole or not at all.
      WriteFileBytes(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + dir_.File("args.tmp") +
                                  "' && mv '" + dir_.File("args.tmp") + "' '" + Record() +
                                  "'\nfor a in \"$@\"; do if [ -f \"$a\" ]; then cp \"$a\" '" + Copy() +
                                  "'; stat -c %a \"$(dirname \"$a\")\" > '" + Copy() +
                                  ".folder'; fi; done\nprintf '%s' '" + outputText + "'\nprintf '%s' '" + errorText +
                                  "' >&2\nexit " + std::to_string(exitCode) + "\n");
      ::chmod(program.c_str(), 0755);
      setenv("PATH", (dir_.Path().string() + ":" + oldPath_).c_str(), 1);
    } else {
      setenv("PATH", dir_.Path().string().c_str(), 1);
    }
  }
  ~FakeProgram() { setenv("PATH", oldPath_.c_str(), 1); }
  FakeProgram(const FakeProgram&) = delete;
  FakeProgram& operator=(const FakeProgram&) = delete;

  bool Ran() const { return std::filesystem::exists(Record()); }
  // The last file named in the arguments, as the tool found it; empty when none was.
  std::string CopiedFile() const { return ReadFileBytes(Copy()); }
  // The octal permissions of that file's folder, as stat prints them ("700").
  std::string CopiedFileFolderMode() const { return ReadFileBytes(Copy() + ".folder"); }
  std::vector<std::string> Arguments() const {
    std::vector<std::string> arguments;
    const std::string bytes = ReadFileBytes(Record());
    for (std::size_t begin = 0, end; (end = bytes.find('\0', begin)) != std::string::npos; begin = end + 1) {
      arguments.push_back(bytes.substr(begin, end - begin));
    }
    return arguments;
  }

 private:
  std::string Record() const { return dir_.File("args"); }
  std::string Copy() const { return dir_.File("copy"); }

  TempDir dir_;
  std::string oldPath_;
};

}  // namespace keldray::testing
