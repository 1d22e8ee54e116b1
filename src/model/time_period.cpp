/*
 * Turns a period chosen as a length and a unit into an entry on the model. TimeUnitOf finds the
 * unit index of a Periods/Year value. TimePeriodAcceptable checks the length, and its span in
 * days, against the limits of the Time Period and Days cells. ApplyTimePeriod stores both cells
 * and commits Time Period like a typed figure.
 */
#include "model/time_period.h"

#include <cmath>
#include <iterator>

#include "model/model.h"

namespace keldray {

int TimeUnitOf(double periodsPerYear) {
  for (int i = 0; i < int(std::size(kUnitPeriodsPerYear)); ++i) {
    if (kUnitPeriodsPerYear[i] == periodsPerYear) return i;
  }
  return -1;
}

// Halves go up: 2.5 gives 3, 2.4 gives 2 and -2.5 gives -2.
double NearestWholeDays(double length) { return std::floor(length + 0.5); }

bool TimePeriodAcceptable(const CellTable& cells, const TimePeriodChoice& choice, bool wholeNumber) {
  const double length = choice.length;
  const double days = length * DaysPerUnit(choice.periodsPerYear);
  if (days < cells[kDays].MinValue || days > cells[kDays].MaxValue) return false;
  if (length < cells[kTimePeriod].MinValue || length > cells[kTimePeriod].MaxValue) return false;
  // The whole-days rule applies only to the Days unit. Weeks, months and years may have fractions.
  return !(wholeNumber && TimeUnitOf(choice.periodsPerYear) == kDaysUnit && length != std::floor(length));
}

bool ApplyTimePeriod(Model& m, TimePeriodChoice choice) {
  // The period the model already has enters nothing: the memory keeps what it holds and the model
  // is not marked changed for a dialog closed without a change.
  const auto unchanged = [&m](const TimePeriodChoice& c) {
    return c.length == m.cells[kTimePeriod].Value && c.periodsPerYear == m.cells[kPeriodsPerYear].Value;
  };
  if (unchanged(choice)) return true;
  // A second check after rounding: 7.4 days entered while the model holds 7 days changes nothing.
  if (TimeUnitOf(choice.periodsPerYear) == kDaysUnit) choice.length = NearestWholeDays(choice.length);
  if (unchanged(choice)) return true;
  m.SaveUndoPoint(true);
  m.cells[kTimePeriod].Value = choice.length;
  m.host().SetPointer(Pointer::Busy);
  // Periods/Year is stored and shown before the commit, so that the Time Period entry is checked
  // and calculated in the new unit.
  m.cells[kPeriodsPerYear].Value = choice.periodsPerYear;
  m.ShowCell(kPeriodsPerYear);
  const bool stands = m.CommitEntry(kTimePeriod);
  m.host().SetPointer(Pointer::Normal);
  return stands;
}

}  // namespace keldray
