/*
 * Runs the new, show and enter commands over model files. enter parses every ENTRY before it opens
 * the input model, then applies the entries in order. Data-entry switches change the mode, period
 * choices pass the dialog box's rules and then EnterPeriod, and cell figures pass Typeable, then
 * BreakLink, then EnterValue. The output file is written even when entries were refused, and the
 * exit code then reports kWarned.
 */
#include "cli/commands.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/json.h"
#include "cli/model_io.h"
#include "cli/period_entry.h"
#include "files/link_update.h"
#include "files/model_document.h"
#include "model/model.h"
#include "model/typing_rules.h"

namespace keldray::cli {

namespace {

void Usage(const char* text) { std::fprintf(stderr, "keldray-cli: %s\n", text); }

// JSON gives all cells from 1 to CellCount inside one object; the plain form prints one row per
// cell after the title lines.
void PrintModel(const Model& m, bool json) {
  if (json) {
    std::printf("{\"title\":%s,\"notes\":%s,\"dataEntryMode\":%s,\"colourScheme\":%d,\"cells\":[",
                JsonString(m.ModelTitle).c_str(), JsonString(m.ModelNotes).c_str(), m.DataEntryMode ? "true" : "false",
                m.ColourScheme);
    for (int i = 1; i <= m.cells.CellCount(); ++i) {
      const CellDef& c = m.cells[i];
      std::printf("%s{\"cell\":%d,\"fileNumber\":%d,\"name\":%s,\"value\":%s,\"text\":%s}", i > 1 ? "," : "", i,
                  c.FileNumber, JsonString(c.TrimmedName()).c_str(), JsonNumber(c.Value).c_str(),
                  JsonString(CellText(m.cells, i, m.DeltaMode)).c_str());
    }
    std::printf("]}\n");
    return;
  }
  std::printf("Title: %s\nNotes: %s\nData Entry Mode: %s\n", m.ModelTitle.c_str(), m.ModelNotes.c_str(),
              m.DataEntryMode ? "on" : "off");
  for (int i = 1; i <= m.cells.CellCount(); ++i) {
    const CellDef& c = m.cells[i];
    std::printf("%2d  %-40s  %22.15g  %s\n", i, std::string(c.TrimmedName()).c_str(), c.Value,
                CellText(m.cells, i, m.DeltaMode).c_str());
  }
}

struct DataEntrySwitch {
  bool on;
};
struct CellEntry {
  int cell;
  double value;
};
using Entry = std::variant<DataEntrySwitch, CellEntry, TimePeriodChoice>;

// Text up to the first '=' is the name: "data-entry" takes on or off, "period" goes through
// ParsePeriod, and anything else must be a cell with a number. For example "Sales=1,200" gives
// 1200 for that cell; any other shape gives nullopt.
std::optional<Entry> ParseEntry(const CellTable& cells, const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const std::string name = text.substr(0, equals);
  const std::string value = text.substr(equals + 1);
  if (name == "data-entry") {
    if (value == "on" || value == "off") return DataEntrySwitch{value == "on"};
    return std::nullopt;
  }
  if (name == "period") {
    if (const auto period = ParsePeriod(value)) return *period;
    return std::nullopt;
  }
  const auto cell = FindCell(cells, name);
  const auto number = ParseNumber(value);
  if (!cell || !number) return std::nullopt;
  return CellEntry{*cell, *number};
}

// A cell counts as having a box when any of its four box indices is zero or more.
bool HasBox(const CellDef& c) { return c.BoxFA >= 0 || c.BoxFB >= 0 || c.BoxFC >= 0 || c.BoxFG >= 0; }

// Refuses what the cell's box would not let anyone type; true when the entry may go ahead.
bool Typeable(Model& m, const CellEntry& e) {
  const std::string name(m.cells[e.cell].TrimmedName());
  // The checks run in order, and the first that fails refuses the entry: typing not accepted, then
  // a calculated cell, then sign, size and decimals.
  if (!CellAcceptsTyping(m, e.cell)) {
    m.Warn(CannotInputText(m, e.cell));
    return false;
  }
  if (m.cells[e.cell].Has(flags::Derived)) {
    std::fprintf(stderr, "keldray-cli: %s is calculated: a figure typed into it is a target; use the target command\n",
                 name.c_str());
    return false;
  }
  const double whole = std::floor(std::fabs(e.value));
  // A figure of 19 digits or more is refused before it meets a conversion to an integer.
  const bool fits = whole < 1e18;
  // Whole digits of the absolute value: 12345.6 counts 5, and any value below 1 counts 0.
  const int digits = fits && whole >= 1 ? static_cast<int>(std::to_string(static_cast<long long>(whole)).size()) : 0;
  const double scale = std::pow(10.0, DecimalAllowance(m, e.cell));
  // With a decimal allowance of 2, 1.23 passes while 1.234 is refused, since its scaled value
  // 123.4 is 0.4 from a whole number. The 1e-6 margin absorbs binary rounding of values such as
  // 1.23.
  const bool decimalsFit = std::fabs(e.value * scale - std::round(e.value * scale)) < 1e-6;
  if ((e.value < 0 && !SignAllowed(m, e.cell)) || !fits || digits > IntegerDigitAllowance(m, e.cell) || !decimalsFit) {
    std::fprintf(stderr, "keldray-cli: %s does not take %.15g\n", name.c_str(), e.value);
    return false;
  }
  return true;
}

}  // namespace

int RunNew(const Options& options, const Arguments& args) {
  if (args.size() != 1) {
    Usage("usage: new OUT.FIN");
    return kUsage;
  }
  CliHost host(options.answer);
  Model model(host);
  NewModel(model);
  // A failed write returns kNotWritten before any warning is considered.
  if (!WriteModel(model, args[0])) return kNotWritten;
  return host.Warned() ? kWarned : kSuccess;
}

int RunShow(const Options& options, const Arguments& args) {
  if (args.size() != 1) {
    Usage("usage: show MODEL.FIN [--json]");
    return kUsage;
  }
  CliHost host(options.answer);
  Model model(host);
  // Any result of OpenInputModel other than kSuccess becomes the exit code.
  if (const int opened = OpenInputModel(model, args[0]); opened != kSuccess) return opened;
  PrintModel(model, options.json);
  return host.Warned() ? kWarned : kSuccess;
}

int RunEnter(const Options& options, const Arguments& args) {
  if (args.size() < 2) {
    Usage("usage: enter MODEL.FIN OUT.FIN [ENTRY...]");
    return kUsage;
  }
  CliHost host(options.answer);
  Model model(host);
  std::vector<Entry> entries;
  // Entries are parsed and checked before the input model is opened, so a malformed entry exits
  // with kUsage without reading it. Names resolve in the cell table of the Model as constructed.
  for (size_t i = 2; i < args.size(); ++i) {
    const auto entry = ParseEntry(model.cells, args[i]);
    if (!entry) {
      std::fprintf(stderr, "keldray-cli: '%s' is not CELL=VALUE, period=N:UNIT or data-entry=on|off\n",
                   args[i].c_str());
      return kUsage;
    }
    // A cell with no box is refused at once, except the time period cell, whose length goes
    // through its dialog instead.
    if (const auto* e = std::get_if<CellEntry>(&*entry); e && !HasBox(model.cells[e->cell]) && e->cell != kTimePeriod) {
      std::fprintf(stderr, "keldray-cli: %s has no box to type into\n",
                   std::string(model.cells[e->cell].TrimmedName()).c_str());
      return kUsage;
    }
    entries.push_back(*entry);
  }

  if (const int opened = OpenInputModel(model, args[0]); opened != kSuccess) return opened;
  bool refused = false;
  for (const Entry& entry : entries) {
    if (const auto* s = std::get_if<DataEntrySwitch>(&entry)) {
      // A switch acts only when the mode differs, so repeating "data-entry=on" does nothing
      // further.
      if (s->on && !model.DataEntryMode) model.EnterDataEntryMode();
      if (!s->on && model.DataEntryMode) model.LeaveDataEntryMode(true);
      continue;
    }
    if (const auto* period = std::get_if<TimePeriodChoice>(&entry)) {
      // The length is typed into the dialog's box first, under that box's rules.
      if (!Typeable(model, {kTimePeriod, period->length}) || !EnterPeriod(model, *period)) refused = true;
      continue;
    }
    const auto& e = std::get<CellEntry>(entry);
    if (!Typeable(model, e)) {
      refused = true;
      continue;
    }
    // As typing into a linked box does, an entry ends the cell's link to its spreadsheet.
    BreakLink(model, e.cell);
    model.EnterValue(e.cell, e.value);
  }
  // The output is written even after refusals, which then make the exit code kWarned.
  if (!WriteModel(model, args[1])) return kNotWritten;
  return refused || host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
