/*
 * Turns the period text into a choice and enters it through the same acceptance check and apply
 * step as the Time Period dialog. ParsePeriod finds the unit word's index and uses it to look up
 * periods per year, and EnterPeriod prints the cells' bounds when the check fails.
 */
#include "cli/period_entry.h"

#include <cstdio>
#include <iterator>

#include "cli/arguments.h"
#include "model/model.h"
#include "model/text.h"

namespace keldray::cli {

namespace {

// The unit words, in the order of kUnitPeriodsPerYear.
constexpr std::string_view kUnitWords[] = {"days", "weeks", "months", "years"};
// Keeps both tables the same length, so an index found in kUnitWords always lies within
// kUnitPeriodsPerYear.
static_assert(std::size(kUnitWords) == std::size(kUnitPeriodsPerYear));

}  // namespace

std::optional<TimePeriodChoice> ParsePeriod(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  // Example: "3: Months" gives length 3 and unit "Months", which matches "months" ignoring case.
  const auto length = ParseNumber(text.substr(0, colon));
  const std::string_view unit = TrimBlanks(text.substr(colon + 1));
  if (!length) return std::nullopt;
  for (size_t i = 0; i < std::size(kUnitWords); ++i) {
    if (EqualsIgnoringCase(unit, kUnitWords[i])) return TimePeriodChoice{*length, kUnitPeriodsPerYear[i]};
  }
  return std::nullopt;
}

bool EnterPeriod(Model& model, const TimePeriodChoice& period) {
  if (!TimePeriodAcceptable(model.cells, period, true)) {
    const CellTable& cells = model.cells;
    std::fprintf(stderr,
                 "keldray-cli: the Time Period dialog does not take %.15g %s: a period runs %.0f to %.0f units and "
                 "%.0f to %.0f days, in whole days\n",
                 period.length, kUnitWords[size_t(TimeUnitOf(period.periodsPerYear))].data(),
                 cells[kTimePeriod].MinValue, cells[kTimePeriod].MaxValue, cells[kDays].MinValue,
                 cells[kDays].MaxValue);
    return false;
  }
  return ApplyTimePeriod(model, period);
}

}  // namespace keldray::cli
