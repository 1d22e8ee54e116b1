// Peak memory of keldray-cli download against a server that sends more than a file may have: a
// 30 MiB file (its limit is 32 MiB) and a 200 MiB one. The program's peak resident memory is
// read from the kernel (wait4) once it has ended; the goal is 64 MiB at most, whatever is sent.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "support/library_server.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  keldray::testing::TempDir dir;
  keldray::testing::WriteFileBytes(dir.File("KELDRAY.INI"), "[Defaults]\nRequestTimeout=30\n");
  const std::string to = dir.File("Models"), profile = dir.File("KELDRAY.INI");

  // The program is forked while this process is small, and started once the server (which holds
  // 230 MiB of files) is up: a child counts its parent's memory as its own until it starts a program.
  int go[2];
  if (::pipe(go) != 0) return 2;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(go[1]);
    char base[256] = {};
    if (::read(go[0], base, sizeof base - 1) <= 0) ::_exit(127);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
    ::execl(KELDRAY_CLI, KELDRAY_CLI, "--profile", profile.c_str(), "download", "--library", base, "--to", to.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(go[0]);

  QCoreApplication application(argc, argv);
  keldray::testing::LibraryServer server;
  server.Put("README.txt", std::string(100, 'R'));
  server.Put("catalog.txt", "# Two large files, the second over its limit of 32 MiB.\nWHOLE.pdf\nTOO-LARGE.pdf\n");
  server.Put("WHOLE.pdf", std::string(30u << 20, 'W'));
  server.Put("TOO-LARGE.pdf", std::string(200u << 20, 'L'));
  const std::string base = server.Base().toStdString();
  if (::write(go[1], base.data(), base.size()) != static_cast<ssize_t>(base.size())) return 2;
  ::close(go[1]);

  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const double peak = usage.ru_maxrss / 1024.0;  // ru_maxrss is in KiB
  std::printf("keldray-cli download, 30 MiB and 200 MiB files: exit %d, peak memory %.1f MiB (goal <= 64 MiB)\n",
              WIFEXITED(status) ? WEXITSTATUS(status) : -1, peak);
  return peak <= 64 ? 0 : 1;
}
