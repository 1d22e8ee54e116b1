#pragma once

// keldray-cli run as a real process through the shell, in a test's own folder.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace keldray::testing {

struct CliRun {
  int status;  // the exit status; -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Runs `before keldray-cli args after` in folder dir: before may set variables or feed a pipe,
// after may redirect standard input. A program that waits on a pipe is stopped after a minute and
// fails its test instead of hanging it. The test target defines KELDRAY_CLI as the program's path.
inline CliRun RunCli(const TempDir& dir, const std::string& args, const std::string& before = "",
                     const std::string& after = "") {
  const std::string out = dir.File("stdout"), err = dir.File("stderr");
  const std::string command = "cd '" + dir.Path().string() + "' && " + before + " timeout 60 '" KELDRAY_CLI "' " +
                              args + " " + after + " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(out), ReadFileBytes(err)};
}

}  // namespace keldray::testing
