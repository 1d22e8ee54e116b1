// keldray-cli: the model engine for scripts and batch work.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "model/version.h"

namespace {

using namespace keldray::cli;

// Printed to stdout by -h and --help, and to stderr after the message of every UsageError.
constexpr std::string_view kUsageText =
    "Usage: keldray-cli [OPTIONS] COMMAND ARGS...\n"
    "\n"
    "Options (before the command; --json also after it):\n"
    "  --profile PATH          the profile (KELDRAY.INI) to use; it must exist\n"
    "  --answer yes|no|cancel  the answer to every question the program asks (default: yes)\n"
    "  --json                  machine-readable output on stdout (show, target, advisor,\n"
    "                          bridge, sensitivity, trial-balance)\n"
    "  -h, --help              this text\n"
    "  --version               the program's version\n"
    "\n"
    "Commands:\n"
    "  new OUT.FIN                       write a new, empty model\n"
    "  show MODEL.FIN                    print the model: title, notes, modes, every cell\n"
    "  enter MODEL.FIN OUT.FIN [ENTRY...]\n"
    "                                    make entries in order, write the result; with no\n"
    "                                    entries, rewrite the model (a load and a save); OUT.FIN\n"
    "                                    may be MODEL.FIN itself, an edit in place\n"
    "  target MODEL.FIN CELL=VALUE [--apply CELL] [-o OUT.FIN]\n"
    "                                    list the candidates for a target; with --apply take that\n"
    "                                    candidate's whole solution, accept, write OUT.FIN (which\n"
    "                                    may be MODEL.FIN itself)\n"
    "  export MODEL.FIN OUT.TXT          write a \"Keldray Text\" export\n"
    "  export MODEL.FIN OUT.xlsx         write a workbook: accounts, results, live formulas\n"
    "  import TEXT.TXT OUT.FIN [--with PROFILE]\n"
    "                                    import a text file (default profile KeldrayText)\n"
    "  import BOOK.xlsx|BOOK.ods|BOOK.csv OUT.FIN\n"
    "                                    import a sheet: cell names in column A, amounts in B\n"
    "  consolidate units|periods OUT.FIN IN.FIN...\n"
    "                                    consolidate model files, first to last\n"
    "  rollover MODEL.FIN OUT.FIN        roll a model over to the next period (OUT.FIN must be\n"
    "                                    another file)\n"
    "  advisor [WORDS...] [--model MODEL.FIN] [--json]\n"
    "                                    the Data Entry Advisor's list for the words of an account\n"
    "                                    name: the fields it can go in (cell number, and value in\n"
    "                                    the model) and their other names, indented; no words list\n"
    "                                    every field that takes an entry\n"
    "  download [--library URL] [--to DIR]\n"
    "                                    fetch the model library's new files (defaults from the profile)\n"
    "  bridge A.FIN B.FIN [--cell CELL] [--json]\n"
    "                                    what moved a result (default Return on Capital Employed %)\n"
    "                                    from model A to model B, by driver group; each group's\n"
    "                                    share is the average of both orders of swapping the groups\n"
    "  sensitivity MODEL.FIN [--cell CELL] [--step PCT] [--json]\n"
    "                                    each driver typed PCT (default 10) % lower and higher,\n"
    "                                    percentages and days PCT points: the result's (default\n"
    "                                    Business Value) swing, largest first; refused moves marked\n"
    "  trial-balance TB OUT.FIN [--map MAP.csv] [--save-map MAP.csv] [--accept-best]\n"
    "                [--period N:UNIT] [--json]\n"
    "                                    build a model from a trial balance (.csv, .xlsx, .ods): each\n"
    "                                    account's field from the mapping file, else the advisor's\n"
    "                                    best when it is sure; exit 2 when it is not, unless\n"
    "                                    --accept-best; --save-map keeps the mapping for next time\n"
    "\n"
    "ENTRY is CELL=VALUE (a cell's name or #N, a plain decimal number), data-entry=on|off, or\n"
    "period=N:UNIT (UNIT days, weeks, months or years), which does what the Time Period dialog's\n"
    "OK does.\n"
    "Reports go to stdout; the messages the program shows go to stderr as TITLE: TEXT, and so\n"
    "do failures and warnings.\n"
    "A model path \"-\" in show and import reads standard input.\n"
    "\n"
    "Exit status:\n"
    "  0  every step stood and no warning was shown\n"
    "  1  the output was written, but a warning or refusal was shown\n"
    "  2  wrong usage, a profile or input file that cannot be read, an input that gave\n"
    "     nothing useful, or an output that is one of the inputs (only enter and target -o\n"
    "     may write over their own input): nothing written\n"
    "  3  nothing written because of the output (read-only, disk full, no such folder, name\n"
    "     too long, not a regular file), or standard output could not be written\n";

// The commands with a JSON form; for them --json may also stand after the command.
constexpr std::string_view kJsonCommands[] = {"show", "target", "advisor", "bridge", "sensitivity", "trial-balance"};

// The reason comes first, then the whole usage text, and the status is always 2.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "keldray-cli: %s\n\n%s", what.c_str(), kUsageText.data());
  return kUsage;
}

// A report that did not reach standard output (a full disk, a closed pipe) is a failed output,
// whatever the command made of its files.
int Finish(int status) {
  // A report longer than stdout's buffer failed while it was written: its reason is errno then.
  const int earlier = std::ferror(stdout) ? errno : 0;
  // errno is cleared so a nonzero value after fflush belongs to the flush. If stdout already
  // failed during the report (e.g. EPIPE) and the flush then sets nothing, the earlier errno is
  // the reason given.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno != 0 ? errno : earlier;
  std::fprintf(stderr, "keldray-cli: standard output could not be written: %s\n",
               error != 0 ? std::strerror(error) : "write error");
  // A usage error stays 2, and every other status, success included, becomes 3, because the report
  // was lost.
  return status == kUsage ? kUsage : kNotWritten;
}

// A profile named on the command line is used as it is, so a mistyped name is an error, not an
// empty profile.
bool ProfileIsThere(const std::string& path) {
  // The error_code overloads make a path that cannot be examined count as no regular file rather
  // than throw.
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return true;
  // exists tells a folder or other non-file from a missing path, so the message names the right
  // cause.
  std::fprintf(stderr, "keldray-cli: the profile %s %s\n", path.c_str(),
               std::filesystem::exists(path, error) ? "is not a file" : "does not exist");
  return false;
}

int Run(Options& options, const std::string& command, Arguments args) {
  // The profile is checked before the command is known, so a bad profile gives exit 2 even for an
  // unknown command.
  if (!options.profile.empty() && !ProfileIsThere(options.profile)) return kUsage;
  // For the JSON commands every "--json" after the command is removed wherever it stands, e.g.
  // "show m.FIN --json" leaves ["m.FIN"] with json set. Other commands get "--json" in their
  // arguments and their parsers decide; download's Parse rejects it.
  if (std::find(std::begin(kJsonCommands), std::end(kJsonCommands), command) != std::end(kJsonCommands)) {
    const auto removed = std::remove(args.begin(), args.end(), std::string("--json"));
    if (removed != args.end()) options.json = true;
    args.erase(removed, args.end());
  }
  // Each command returns its own exit status, which Finish may still turn into 3.
  if (command == "new") return RunNew(options, args);
  if (command == "show") return RunShow(options, args);
  if (command == "enter") return RunEnter(options, args);
  if (command == "target") return RunTarget(options, args);
  if (command == "export") return RunExport(options, args);
  if (command == "import") return RunImport(options, args);
  if (command == "consolidate") return RunConsolidate(options, args);
  if (command == "rollover") return RunRollover(options, args);
  if (command == "advisor") return RunAdvisor(options, args);
  if (command == "download") return RunDownload(options, args);
  if (command == "bridge") return RunBridge(options, args);
  if (command == "sensitivity") return RunSensitivity(options, args);
  if (command == "trial-balance") return RunTrialBalance(options, args);
  return UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int i = 1;
  // Options stand before the command in any order; the first argument without a leading '-' is the
  // command, and everything after it goes to the command. -h and --version answer at once, so any
  // arguments after them are not checked.
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsageText.data(), stdout);
      return Finish(kSuccess);
    }
    if (arg == "--version") {
      std::printf("keldray-cli %s\n", keldray::kVersionText.data());
      return Finish(kSuccess);
    }
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--profile" || arg == "--answer") {
      // The next argument is always taken as the value, even if it starts with '-'.
      if (i + 1 >= argc) return UsageError(std::string(arg) + " needs a value");
      const std::string_view value = argv[++i];
      if (arg == "--profile") {
        // An empty profile is refused because an empty Options::profile means "open the person's
        // own profile".
        if (value.empty()) return UsageError("--profile needs a value");
        options.profile = value;
      } else if (value == "yes" || value == "no" || value == "cancel") {
        options.answer = value == "yes"  ? keldray::Answer::Yes
                         : value == "no" ? keldray::Answer::No
                                         : keldray::Answer::Cancel;
      } else {
        return UsageError("--answer takes yes, no or cancel");
      }
    } else if (arg.starts_with("-")) {
      return UsageError("unknown option '" + std::string(arg) + "'");
    } else {
      break;
    }
  }
  // Options alone, with no command, are a usage error.
  if (i >= argc) return UsageError("no command");

  // Every command's status goes through Finish, so a failed stdout overrides it.
  return Finish(Run(options, argv[i], Arguments(argv + i + 1, argv + argc)));
}
