/*
 * Answers each box's typing questions from the cell's flags and the model's modes. These cover
 * whether typing is accepted, the refusal text, whether a target may start, and how many digits
 * and what sign may be typed.
 */
#include "model/typing_rules.h"

#include <cstdio>

#include "model/model.h"

namespace keldray {

bool CellAcceptsTyping(const Model& m, int cell) {
  const CellDef& c = m.cells[cell];
  // Outside Data Entry Mode, only the NeverEntered flag and Delta Mode refuse typing.
  if (c.Has(flags::NeverEntered) || m.DeltaMode) return false;
  if (!m.DataEntryMode) return true;
  return !c.Has(flags::EntryModeLocked | flags::Derived) && cell != kContributionPct &&
         cell != kRevenueVolumeIncreasePct && cell != kRevenuePriceIncreasePct;
}

std::string CannotInputText(const Model& m, int cell) {
  const CellDef& c = m.cells[cell];
  // The Data Entry Mode wording covers only Ratio or Derived cells other than these three. Other
  // refusals get the Delta Mode text or the plain one.
  const bool lockedByEntryMode = c.Has(flags::Ratio | flags::Derived) && cell != kTimePeriod &&
                                 cell != kPriceEarningsRatio && cell != kNumberOfShares;
  if (m.DataEntryMode && lockedByEntryMode) {
    return "You cannot input " + std::string(c.TrimmedName()) + "\nwhile in DATA ENTRY mode";
  }
  if (m.DeltaMode) return "You cannot input any data while in Delta Mode";
  return "You cannot input " + std::string(c.TrimmedName());
}

std::string TargetRefusal(const Model& m, int cell) {
  // Only a Derived cell can take a target, even when another cell would accept the typing.
  if (!m.cells[cell].Has(flags::Derived)) return std::string(m.cells[cell].TrimmedName()) + " is not a calculated cell";
  return CellAcceptsTyping(m, cell) ? std::string() : CannotInputText(m, cell);
}

int IntegerDigitAllowance(const Model& m, int cell) {
  char text[32];
  // The limit is rounded to a whole number before its digits are counted: a MaxValue of -5000
  // gives 4, and 99.6 prints as 100 and gives 3.
  std::snprintf(text, sizeof text, "%.0f",
                m.cells[cell].MaxValue < 0 ? -m.cells[cell].MaxValue : m.cells[cell].MaxValue);
  return static_cast<int>(std::string_view(text).size()) + (m.TargetMode ? 1 : 0);
}

int DecimalAllowance(const Model& m, int cell) { return m.cells[cell].Has(flags::TwoDecimals) ? 2 : 0; }

// Target mode allows a sign in any box.
bool SignAllowed(const Model& m, int cell) { return m.cells[cell].MinValue < 0 || m.TargetMode; }

}  // namespace keldray
