#pragma once

// The model's period as a length (Time Period) in a unit (Periods/Year), and what choosing one
// does to the model. The Time Period dialog and keldray-cli's period entry share these.

namespace keldray {

class CellTable;
class Model;

// Periods/Year of each unit, in the order the dialog offers them: Days, Weeks, Months, Years.
inline constexpr double kUnitPeriodsPerYear[] = {365, 52, 12, 1};
inline constexpr int kDaysUnit = 0;

struct TimePeriodChoice {
  double length = 0;          // in units
  double periodsPerYear = 0;  // 365, 52, 12 or 1
};

// The unit (an index of kUnitPeriodsPerYear) of a Periods/Year value; -1 when it is none of them.
int TimeUnitOf(double periodsPerYear);

// A length in days is entered whole: halves go up.
double NearestWholeDays(double length);

// True when the period may be entered: the length within Time Period's limits and its span within
// Days' limits; with wholeNumber (a length typed rather than converted), days must be whole.
bool TimePeriodAcceptable(const CellTable& cells, const TimePeriodChoice& choice, bool wholeNumber);

// Enters a period: a length in days rounded to whole days, Periods/Year stored and shown, then the
// length committed as a typed entry (limits, recalculation, verification). True when it stands.
// The period the model already has enters nothing.
bool ApplyTimePeriod(Model& model, TimePeriodChoice choice);

}  // namespace keldray
