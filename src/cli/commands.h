#pragma once

#include <string>
#include <vector>

#include "model/host.h"

namespace keldray {
class CellTable;
class DataEntryAdvisor;
}  // namespace keldray

namespace keldray::cli {

// Exit statuses.
inline constexpr int kSuccess = 0;     // every step stood and no warning was shown
inline constexpr int kWarned = 1;      // finished, but a warning or refusal was shown
inline constexpr int kUsage = 2;       // wrong usage, an input file that cannot be read at all, or an
                                       // output that is one of the inputs: nothing written
inline constexpr int kNotWritten = 3;  // nothing written because of the output (read-only, disk full,
                                       // no such folder, name too long, not a regular file)

struct Options {
  std::string profile;
  Answer answer = Answer::Yes;
  bool json = false;
};

using Arguments = std::vector<std::string>;

int RunNew(const Options& options, const Arguments& args);
int RunShow(const Options& options, const Arguments& args);
int RunEnter(const Options& options, const Arguments& args);
int RunTarget(const Options& options, const Arguments& args);
int RunExport(const Options& options, const Arguments& args);
int RunImport(const Options& options, const Arguments& args);
int RunConsolidate(const Options& options, const Arguments& args);
int RunRollover(const Options& options, const Arguments& args);
int RunAdvisor(const Options& options, const Arguments& args);
int RunDownload(const Options& options, const Arguments& args);
int RunBridge(const Options& options, const Arguments& args);
int RunSensitivity(const Options& options, const Arguments& args);
int RunTrialBalance(const Options& options, const Arguments& args);

// The advisor's vocabulary from --profile, or from the person's own profile brought up to this
// version's vocabulary as at the desktop program's start.
void ReadAdvisor(const Options& options, Host& host, const CellTable& cells, DataEntryAdvisor& advisor);

}  // namespace keldray::cli
