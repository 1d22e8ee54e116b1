// keldray-cli: the model engine for scripts and batch work.
#include <cstdio>
#include <string_view>

#include "model/version.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: keldray-cli [OPTIONS] COMMAND ARGS...\n"
    "\n"
    "Options (before the command):\n"
    "  --profile PATH          the profile (KELDRAY.INI) to use\n"
    "  --answer yes|no|cancel  the answer to every question the program asks (default: yes)\n"
    "  --json                  machine-readable output on stdout\n"
    "  -h, --help              this text\n"
    "  --version               the program's version\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  const std::string_view arg = argv[1];
  if (arg == "-h" || arg == "--help") {
    std::fputs(kUsage.data(), stdout);
    return 0;
  }
  if (arg == "--version") {
    std::printf("keldray-cli %s\n", keldray::kVersionText.data());
    return 0;
  }
  std::fprintf(stderr, "keldray-cli: unknown command or option '%s'\n\n%s", argv[1], kUsage.data());
  return 2;
}
