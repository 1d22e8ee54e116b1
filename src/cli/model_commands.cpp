// keldray-cli consolidate and rollover: whole-model commands over model files.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/model_io.h"
#include "cli/output_guard.h"
#include "files/consolidation.h"
#include "files/model_document.h"
#include "files/rollover.h"
#include "model/model.h"

namespace keldray::cli {

int RunConsolidate(const Options& options, const Arguments& args) {
  if (args.size() < 3 || (args[0] != "units" && args[0] != "periods")) {
    std::fprintf(stderr, "keldray-cli: usage: consolidate units|periods OUT.FIN IN.FIN...\n");
    return kUsage;
  }
  const std::vector<std::string> inputs(args.begin() + 2, args.end());
  if (OutputIsAnInput(args[1], inputs)) return kUsage;
  CliHost host(options.answer);
  Model model(host);
  NewModel(model);
  if (!Consolidate(model, args[0] == "units" ? ConsolidateBy::Units : ConsolidateBy::Periods, inputs)) {
    return kUsage;
  }
  if (!WriteModel(model, args[1])) return kNotWritten;
  return host.Warned() ? kWarned : kSuccess;
}

int RunRollover(const Options& options, const Arguments& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "keldray-cli: usage: rollover MODEL.FIN OUT.FIN\n");
    return kUsage;
  }
  // The next period written over the earlier one would lose the period it came from.
  if (OutputIsAnInput(args[1], {args[0]})) return kUsage;
  CliHost host(options.answer);
  Model model(host);
  if (const int opened = OpenInputModel(model, args[0]); opened != kSuccess) return opened;
  // Nothing is rolled over, nor said to be, for an output that cannot take it.
  if (!CheckOutput(model, args[1])) return kNotWritten;
  // A refused rollover has shown why and has nothing to write.
  if (!RolloverModel(model)) return kUsage;
  if (!WriteModel(model, args[1])) return kNotWritten;
  return host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
