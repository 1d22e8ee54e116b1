/*
 * Turns the words typed in the advisor into a note when they name a figure of the chart rather
 * than an account. Normal folds text to lower case with single spaces. NamedCell compares that
 * form first with a fixed table of common names, then with the names of the model's non-internal
 * cells. AdvisorNote builds the sentence from the person's own words, trimmed, and the model's
 * explanation of what the cell depends on.
 */
#include "ui/advisor/advisor_note.h"

#include <cctype>
#include <sstream>
#include <string_view>

#include "model/model.h"
#include "model/typing_rules.h"

namespace keldray {

namespace {

// Words people use for a figure whose name they would not type.
const struct {
  std::string_view words;
  int cell;
} kCommonNames[] = {
    {"ebit", kEarningsBeforeInterestTax},
    {"operating profit", kEarningsBeforeInterestTax},
    {"stock days", kInventoryDays},
    {"inventory days", kInventoryDays},
    {"bank overdraft", kNetDebtClosing},
    {"overdraft", kNetDebtClosing},
    {"net debt", kNetDebtClosing},
};

// Lower case, single spaces, no spaces at either end.
std::string Normal(std::string_view text) {
  // Example: "  Net   DEBT " becomes "net debt"; text of spaces only becomes empty, which
  // AdvisorNote answers with no note.
  std::istringstream in{std::string(text)};
  std::string word, out;
  while (in >> word) {
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// Returns 0 when nothing matches; the common-names table is checked before any cell name, and
// among cells the lowest index wins.
int NamedCell(const Model& model, const std::string& words) {
  for (const auto& n : kCommonNames) {
    if (n.words == words) return n.cell;
  }
  for (int i = 1; i <= model.cells.CellCount(); ++i) {
    const CellDef& c = model.cells[i];
    if (!c.Has(flags::Internal) && Normal(c.TrimmedName()) == words) return i;
  }
  return 0;
}

}  // namespace

std::string AdvisorNote(Model& model, const std::string& typed) {
  const std::string words = Normal(typed);
  if (words.empty()) return {};
  const int cell = NamedCell(model, words);
  if (cell == 0) return {};
  const CellDef& c = model.cells[cell];
  // The note quotes the words as typed, trimmed of spaces only at both ends, so inner spacing and
  // case stay as the person wrote them.
  std::string said = typed;
  while (!said.empty() && said.back() == ' ') said.pop_back();
  while (!said.empty() && said.front() == ' ') said.erase(0, 1);
  // "\r\nName depends on ..." without its line break.
  std::string why = model.ExplainDependencies(cell);
  while (!why.empty() && (why.front() == '\r' || why.front() == '\n')) why.erase(0, 1);
  // Derived is tested first, so a derived cell gets this note even when it would also refuse
  // typing.
  if (c.Has(flags::Derived)) return said + " is calculated, not typed: " + why;
  if (!CellAcceptsTyping(model, cell)) {
    return said + " is worked out from the accounts in Data Entry Mode" + (why.empty() ? "." : ": " + why);
  }
  // Reached only by a cell that is not Derived and accepts typing.
  return said + " is a driver, not an account: type it in its box on the chart.";
}

}  // namespace keldray
