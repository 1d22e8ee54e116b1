// keldray-cli bridge and sensitivity: what moved a result between two models, and which drivers
// move it most.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/model_io.h"
#include "insight/bridge.h"
#include "insight/sensitivity.h"
#include "model/model.h"

namespace keldray::cli {

namespace {

// The positional arguments and the options --cell and --step of one command.
struct InsightArguments {
  // Positional arguments in the order given; RunBridge needs exactly two and RunSensitivity
  // exactly one.
  std::vector<std::string> files;
  std::optional<std::string> cell;
  std::optional<std::string> step;
};

// takesStep admits --step, which only sensitivity takes; for bridge "--step" is an unknown option.
// Any other "--" token, or an option left without its value, rejects the list. main has already
// removed "--json" for these commands. A repeated option keeps its last value.
std::optional<InsightArguments> Parse(const Arguments& args, bool takesStep) {
  InsightArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--cell" && i + 1 < args.size()) {
      parsed.cell = args[++i];
    } else if (takesStep && args[i] == "--step" && i + 1 < args.size()) {
      parsed.step = args[++i];
    } else if (args[i].starts_with("--")) {
      return std::nullopt;
    } else {
      parsed.files.push_back(args[i]);
    }
  }
  return parsed;
}

// The result cell named by --cell, or the default; a cell that is not calculated is a usage error.
std::optional<int> ResultCell(const CellTable& cells, const std::optional<std::string>& name, int fallback) {
  // Without --cell the caller's default is returned unchecked.
  if (!name) return fallback;
  const auto cell = FindCell(cells, *name);
  if (!cell) {
    std::fprintf(stderr, "keldray-cli: there is no cell '%s'\n", name->c_str());
    return std::nullopt;
  }
  // A cell that exists but is not a result, such as a driver, is refused here, so every later step
  // measures a calculated cell.
  if (!IsResultCell(cells, *cell)) {
    std::fprintf(stderr, "keldray-cli: %s is not a calculated cell\n", std::string(cells[*cell].TrimmedName()).c_str());
    return std::nullopt;
  }
  return cell;
}

std::string Name(const CellTable& cells, int cell) { return std::string(cells[cell].TrimmedName()); }

// Only positive values get an added '+'; zero and negative values are left as FormatCellValue
// writes them.
std::string Signed(const Model& m, double value, int cell) {
  return (value > 0 ? "+" : "") + m.FormatCellValue(value, cell);
}

// JSON gives raw numbers and cell numbers. The text form formats every amount, each group's
// contribution included, in the result cell's format, and it lists cells by their trimmed names.
void PrintBridge(const Model& m, const Bridge& b, bool json) {
  const CellTable& t = m.cells;
  if (json) {
    std::printf("{\"cell\":%d,\"name\":%s,\"from\":%s,\"to\":%s,\"method\":%s,\"groups\":[", b.cell,
                JsonString(Name(t, b.cell)).c_str(), JsonNumber(b.from).c_str(), JsonNumber(b.to).c_str(),
                JsonString("average of the chart order and the reverse order").c_str());
    for (size_t i = 0; i < b.groups.size(); ++i) {
      const BridgeGroup& g = b.groups[i];
      std::string cells;
      // Cell numbers joined by commas, with none before the first.
      for (int c : g.cells) cells += (cells.empty() ? "" : ",") + std::to_string(c);
      std::printf("%s{\"name\":%s,\"cells\":[%s],\"contribution\":%s,\"forward\":%s,\"reverse\":%s}", i ? "," : "",
                  JsonString(g.name).c_str(), cells.c_str(), JsonNumber(g.contribution).c_str(),
                  JsonNumber(g.forward).c_str(), JsonNumber(g.reverse).c_str());
    }
    std::printf("]}\n");
    return;
  }
  std::printf("%s from %s to %s (%s)\n", Name(t, b.cell).c_str(), m.FormatCellValue(b.from, b.cell).c_str(),
              m.FormatCellValue(b.to, b.cell).c_str(), Signed(m, b.to - b.from, b.cell).c_str());
  // Only the text form reports an empty bridge this way; JSON gives an empty "groups" array.
  if (b.groups.empty()) {
    std::printf("No driver differs between the two models.\n");
    return;
  }
  std::printf("Each contribution is the average of swapping the groups in the chart's order and in reverse.\n");
  std::printf("%-26s  %15s  %15s  %15s  %s\n", "Group", "Contribution", "Chart order", "Reverse order", "Cells");
  for (const BridgeGroup& g : b.groups) {
    std::string cells;
    for (int c : g.cells) cells += (cells.empty() ? "" : ", ") + Name(t, c);
    std::printf("%-26s  %15s  %15s  %15s  %s\n", g.name.c_str(), Signed(m, g.contribution, b.cell).c_str(),
                Signed(m, g.forward, b.cell).c_str(), Signed(m, g.reverse, b.cell).c_str(), cells.c_str());
  }
}

void PrintSensitivity(const Model& m, const Sensitivity& s, bool json) {
  const CellTable& t = m.cells;
  if (json) {
    std::printf("{\"cell\":%d,\"name\":%s,\"base\":%s,\"step\":%s,\"dataEntryMode\":%s,\"drivers\":[", s.cell,
                JsonString(Name(t, s.cell)).c_str(), JsonNumber(s.base).c_str(), JsonNumber(s.step).c_str(),
                s.dataEntryMode ? "true" : "false");
    for (size_t i = 0; i < s.drivers.size(); ++i) {
      const DriverSwing& d = s.drivers[i];
      std::printf(
          "%s{\"cell\":%d,\"name\":%s,\"down\":%s,\"up\":%s,\"swing\":%s,\"refused\":\"%s\",\"downValue\":%s,"
          "\"upValue\":%s,\"value\":%s,\"downCut\":%s,\"upCut\":%s}",
          i ? "," : "", d.cell, JsonString(Name(t, d.cell)).c_str(), JsonNumber(d.down).c_str(),
          JsonNumber(d.up).c_str(), JsonNumber(d.swing).c_str(), RefusedText(d.refused),
          JsonNumber(d.downValue).c_str(), JsonNumber(d.upValue).c_str(), JsonNumber(d.value).c_str(),
          d.downCut ? "true" : "false", d.upCut ? "true" : "false");
    }
    std::printf("]}\n");
    return;
  }
  // %.15g prints a step of 10 as "10" and 2.5 as "2.5".
  std::printf("%s %s; each driver moved %.15g %% down and up (percentages and days by %.15g points)\n",
              Name(t, s.cell).c_str(), m.FormatCellValue(s.base, s.cell).c_str(), s.step, s.step);
  if (s.dataEntryMode) std::printf("%.*s\n", int(kDataEntryModeNote.size()), kDataEntryModeNote.data());
  std::printf("%15s  %15s  %15s  %-40s  %s\n", "Swing", "Down", "Up", "Driver, value and values typed", "Refused");
  for (const DriverSwing& d : s.drivers) {
    std::string line = DriverMoves(m, d);
    // For a refused move the driver text is padded to at least 40 characters so the reason lines
    // up under "Refused"; longer text is kept whole, and the reason follows after two spaces.
    if (d.refused != Refused::None) line.resize(std::max<size_t>(line.size(), 40), ' '), line += "  " + std::string(RefusedText(d.refused));
    std::printf("%15s  %15s  %15s  %s\n", m.FormatCellValue(d.swing, s.cell).c_str(),
                m.FormatCellValue(d.down, s.cell).c_str(), m.FormatCellValue(d.up, s.cell).c_str(), line.c_str());
  }
}

}  // namespace

int RunBridge(const Options& options, const Arguments& args) {
  const auto parsed = Parse(args, false);
  CliHost host(options.answer);
  Model a(host), b(host);
  // The cell is looked up in A's table before either file is opened, so a bad --cell is a usage
  // error that reads no file.
  const auto cell = parsed ? ResultCell(a.cells, parsed->cell, kReturnOnCapitalEmployedPct) : std::nullopt;
  if (!parsed || parsed->files.size() != 2 || !cell) {
    std::fprintf(stderr, "keldray-cli: usage: bridge A.FIN B.FIN [--cell CELL] [--json]\n");
    return kUsage;
  }
  // A is opened before B, and the first status that is not success is returned as it stands.
  for (const auto& [m, path] : {std::pair{&a, parsed->files[0]}, std::pair{&b, parsed->files[1]}}) {
    if (const int opened = OpenInputModel(*m, path); opened != kSuccess) return opened;
  }
  // A model kept in Data Entry Mode is brought to its drivers as leaving the mode does.
  for (Model* m : {&a, &b}) {
    // A model that will not leave the mode ends the command with exit 1 and no bridge.
    if (m->DataEntryMode && !m->LeaveDataEntryMode(false)) return kWarned;
  }
  // The bridge reads only the two cell tables; it is printed with B's formatting and shows B's
  // value as "to".
  const Bridge bridge = BuildBridge(a.cells, b.cells, *cell);
  if (bridge.status != BridgeStatus::Done) {
    // The refusal is shown through A's host, which counts it as a warning.
    a.Warn(BridgeRefusal(bridge, a.cells));
    return kWarned;
  }
  PrintBridge(b, bridge, options.json);
  // Warnings shown while opening or leaving Data Entry Mode also turn a printed bridge into exit
  // 1.
  return host.Warned() ? kWarned : kSuccess;
}

int RunSensitivity(const Options& options, const Arguments& args) {
  const auto parsed = Parse(args, true);
  CliHost host(options.answer);
  Model model(host);
  const auto cell = parsed ? ResultCell(model.cells, parsed->cell, kBusinessValue) : std::nullopt;
  // No --step gives kDefaultStep; a --step that does not parse gives no value, and that fails the
  // check below.
  const auto step = parsed && parsed->step ? ParseNumber(*parsed->step) : std::optional<double>(kDefaultStep);
  // The step must be above 0 and at most kMaxStep; a NaN fails "> 0". E.g. "--step 0", "--step
  // abc" and an over-large step all end with exit 2.
  if (!parsed || parsed->files.size() != 1 || !cell || !step || !(*step > 0 && *step <= kMaxStep)) {
    // The step message is added only when --step was given and is the cause; other errors print
    // the usage alone.
    if (parsed && parsed->step && (!step || !(*step > 0 && *step <= kMaxStep))) {
      std::fprintf(stderr, "keldray-cli: the step must be a number above 0 and at most 100\n");
    }
    std::fprintf(stderr, "keldray-cli: usage: sensitivity MODEL.FIN [--cell CELL] [--step PCT] [--json]\n");
    return kUsage;
  }
  if (const int opened = OpenInputModel(model, parsed->files[0]); opened != kSuccess) return opened;
  // Unlike bridge, the model is passed as it was opened, Data Entry Mode included; the result's
  // dataEntryMode flag makes the report add its note.
  const Sensitivity s = MeasureSensitivity(model, *cell, *step);
  if (s.status != SensitivityStatus::Done) {
    model.Warn(SensitivityRefusal(s, model));
    return kWarned;
  }
  PrintSensitivity(model, s, options.json);
  return host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
