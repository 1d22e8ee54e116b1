// keldray-cli target: the candidate list for a figure typed into a calculated cell.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/model_io.h"
#include "model/model.h"
#include "model/typing_rules.h"
#include "solver/target_solver.h"

namespace keldray::cli {

namespace {

// Parsed target command: model path, cell typed into and its figure, the optional candidate to
// apply, and the output path, empty when -o is not given.
struct TargetArguments {
  std::string model;
  int cell = 0;
  double value = 0;
  std::optional<int> apply;
  std::string out;
};

// Takes -o and --apply with the argument after them, anywhere on the line; every other argument is
// positional and there must be exactly two, MODEL and CELL=VALUE. --apply without -o is refused.
// Example: "m.fin Sales=5000 --apply Price -o n.fin" gives cell Sales, value 5000 and apply Price.
std::optional<TargetArguments> Parse(const CellTable& cells, const Arguments& args) {
  TargetArguments parsed;
  std::optional<std::string> apply;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      parsed.out = args[++i];
    } else if (args[i] == "--apply" && i + 1 < args.size()) {
      apply = args[++i];
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2 || (apply && parsed.out.empty())) return std::nullopt;
  parsed.model = positional[0];
  // The cell name is everything before the first '=' and the figure everything after it.
  const auto equals = positional[1].find('=');
  if (equals == std::string::npos) return std::nullopt;
  const auto cell = FindCell(cells, positional[1].substr(0, equals));
  const auto value = ParseNumber(positional[1].substr(equals + 1));
  if (!cell || !value) return std::nullopt;
  parsed.cell = *cell;
  parsed.value = *value;
  if (apply) {
    const auto applied = FindCell(cells, *apply);
    if (!applied) return std::nullopt;
    parsed.apply = *applied;
  }
  return parsed;
}

// Prints the target and its candidates as one JSON object or as a table; the candidate list is
// 1-based, entries 1 to count.
void PrintList(const Model& m, double start, bool json) {
  const CellTable& t = m.cells;
  const TargetList& list = m.Target;
  if (json) {
    std::printf("{\"target\":{\"cell\":%d,\"name\":%s,\"value\":%s,\"start\":%s},\"candidates\":[", list.cell,
                JsonString(t[list.cell].TrimmedName()).c_str(), JsonNumber(list.value).c_str(),
                JsonNumber(start).c_str());
    for (int k = 1; k <= list.count; ++k) {
      const CellDef& c = t[list.cells[k]];
      std::printf("%s{\"cell\":%d,\"name\":%s,\"score\":%.0f,\"current\":%s,\"solution\":%s,\"partial\":%s}",
                  k > 1 ? "," : "", list.cells[k], JsonString(c.TrimmedName()).c_str(), list.scores[k],
                  JsonNumber(c.Value).c_str(), JsonNumber(c.EntryValue).c_str(),
                  (c.Marks & marks::Partial) ? "true" : "false");
    }
    std::printf("]}\n");
    return;
  }
  std::printf("Target: %s from %s to %s\n", std::string(t[list.cell].TrimmedName()).c_str(),
              m.FormatCellValue(start, list.cell).c_str(), m.FormatCellValue(list.value, list.cell).c_str());
  std::printf("%5s  %-40s  %15s  %15s  %15s\n", "Score", "Candidate", "Current", "Solution", "Still to go");
  for (int k = 1; k <= list.count; ++k) {
    const int cell = list.cells[k];
    const CellDef& c = t[cell];
    // Still to go is the candidate's solution less its current value.
    std::printf("%5.0f  %-40s  %15s  %15s  %15s%s\n", list.scores[k], std::string(c.TrimmedName()).c_str(),
                m.FormatCellValue(c.Value, cell).c_str(), m.FormatCellValue(c.EntryValue, cell).c_str(),
                m.FormatCellValue(c.EntryValue - c.Value, cell).c_str(),
                (c.Marks & marks::Partial) ? "  (only partly)" : "");
  }
}

// Linear scan of the 1-based candidate list.
bool IsCandidate(const TargetList& list, int cell) {
  for (int k = 1; k <= list.count; ++k) {
    if (list.cells[k] == cell) return true;
  }
  return false;
}

}  // namespace

int RunTarget(const Options& options, const Arguments& args) {
  CliHost host(options.answer);
  Model model(host);
  const auto parsed = Parse(model.cells, args);
  if (!parsed) {
    std::fprintf(stderr, "keldray-cli: usage: target MODEL.FIN CELL=VALUE [--apply CELL -o OUT.FIN] [--json]\n");
    return kUsage;
  }
  // Needs only the cell table, so it runs before the file is opened; a cell that is not derived is
  // sent to the enter command.
  if (!model.cells[parsed->cell].Has(flags::Derived)) {
    std::fprintf(stderr, "keldray-cli: %s: use the enter command\n", TargetRefusal(model, parsed->cell).c_str());
    return kUsage;
  }
  if (const int opened = OpenInputModel(model, parsed->model); opened != kSuccess) return opened;
  // A cell the opened model does not let the user type into is refused with the program's own
  // warning.
  if (!CellAcceptsTyping(model, parsed->cell)) {
    model.Warn(CannotInputText(model, parsed->cell));
    return kWarned;
  }

  // Read before EnterValue runs, for the list's "from" figure.
  const double start = model.cells[parsed->cell].Value;
  model.EnterValue(parsed->cell, parsed->value);
  if (!model.TargetMode) return kWarned;  // refused, or no candidate: the program said why
  PrintList(model, start, options.json);

  bool refused = false;
  if (parsed->apply) {
    if (!IsCandidate(model.Target, *parsed->apply)) {
      std::fprintf(stderr, "keldray-cli: %s is not a candidate for this target\n",
                   std::string(model.cells[*parsed->apply].TrimmedName()).c_str());
      refused = true;
    } else {
      refused = ApplyTargetChange(model, *parsed->apply, std::nullopt) != TargetChange::Applied;
    }
  }
  // Target mode is ended on every path that reaches here; the flag is true when no apply was asked
  // or it was refused.
  EndTargetMode(model, !parsed->apply || refused);
  // The model is still written after a refused apply, as long as -o was given.
  if (!parsed->out.empty() && !WriteModel(model, parsed->out)) return kNotWritten;
  // A refused apply or any warning from the host turns success into kWarned.
  return refused || host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
