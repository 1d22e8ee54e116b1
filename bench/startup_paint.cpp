// Start-up to the painted main window against an empty QMainWindow with a menu and a label.
// Starts keldray and keldray_empty_window (beside this program) in turns, each on a settled machine
// (a pause after the previous one has ended) and each round in another order, each with
// KELDRAY_EXIT_AFTER_PAINT set, and times each from the start of the process to its "painted"
// report. keldray runs with a warm profile (seeded by an earlier start) and with a fresh one (an
// empty home). Prints the medians and their ratios; the warm ratio is the one judged (goal <= 1.5).
// Runs offscreen unless a platform is chosen (QT_QPA_PLATFORM=xcb under Xvfb).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kSettle{300};

// A home of its own: profile, config, data and the single-instance socket's folder.
struct Home {
  fs::path folder;

  std::vector<std::string> Environment() const {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
      const std::string_view text = *entry;
      bool replaced = false;
      for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "KELDRAY_INI=",
                               "KELDRAY_EXIT_AFTER_PAINT=", "QT_QPA_PLATFORM="}) {
        replaced = replaced || text.starts_with(name);
      }
      if (!replaced) env.emplace_back(text);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    env.push_back(std::string("QT_QPA_PLATFORM=") + (platform && *platform ? platform : "offscreen"));
    env.push_back("HOME=" + folder.string());
    env.push_back("XDG_CONFIG_HOME=" + (folder / ".config").string());
    env.push_back("XDG_DATA_HOME=" + (folder / ".local/share").string());
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "run").string());
    env.push_back("KELDRAY_INI=" + (folder / ".config/keldray/KELDRAY.INI").string());
    env.push_back("KELDRAY_EXIT_AFTER_PAINT=1");
    return env;
  }
};

Home MakeHome(const fs::path& base, const std::string& name) {
  Home home{base / name};
  fs::remove_all(home.folder);
  fs::create_directories(home.folder / "run");
  fs::permissions(home.folder / "run", fs::perms::owner_all, fs::perm_options::replace);
  return home;
}

// Milliseconds from the start of the process to its "painted" report; exits on a failed start.
double TimeStart(const fs::path& program, const Home& home) {
  const std::vector<std::string> env = home.Environment();
  std::vector<char*> envp;
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const std::string path = program.string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  const std::string log = (home.folder / "stderr.txt").string();

  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  // The previous start's exit, and the display server's clean-up after it, would otherwise fall
  // into this start's time: under Xvfb that was 30 to 50 ms.
  std::this_thread::sleep_for(kSettle);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", path.c_str(), std::strerror(spawned));
    std::exit(1);
  }
  std::string output;
  char buffer[256];
  double ms = -1;
  while (ms < 0) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, std::size_t(n));
    if (output.find("painted\n") != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (ms < 0) {
    std::fprintf(stderr, "%s ended without reporting its first paint (status %d); its messages are in %s\n",
                 path.c_str(), status, log.c_str());
    std::exit(1);
  }
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Print(const char* what, const std::vector<double>& ms) {
  std::printf("%-34s median %7.1f ms  min %7.1f ms  max %7.1f ms\n", what, Median(ms),
              *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::error_code ec;
  const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  const fs::path keldray = bin / "keldray";
  const fs::path empty = bin / "keldray_empty_window";
  char pattern[] = "/tmp/keldray-startup-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path base = pattern;

  // The warm profile is seeded by one start; one start of each warms the page cache.
  const Home warm = MakeHome(base, "warm");
  TimeStart(keldray, warm);
  TimeStart(empty, warm);
  TimeStart(keldray, MakeHome(base, "fresh"));

  // Each round starts the three in another order, so that none always follows the same one.
  std::vector<double> emptyMs, warmMs, freshMs;
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 3; ++turn) {
      switch ((round + turn) % 3) {
        case 0:
          emptyMs.push_back(TimeStart(empty, warm));
          break;
        case 1:
          warmMs.push_back(TimeStart(keldray, warm));
          break;
        default:
          freshMs.push_back(TimeStart(keldray, MakeHome(base, "fresh")));
          break;
      }
    }
  }
  fs::remove_all(base, ec);

  std::printf("start-up to the first paint, %d rounds in turns\n", rounds);
  Print("empty QMainWindow, menu and label", emptyMs);
  Print("keldray, warm profile", warmMs);
  Print("keldray, fresh profile", freshMs);
  std::printf("ratio keldray / empty window: warm profile %.2f (goal <= 1.5), fresh profile %.2f\n",
              Median(warmMs) / Median(emptyMs), Median(freshMs) / Median(emptyMs));
  return 0;
}
