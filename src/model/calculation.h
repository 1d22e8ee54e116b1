#pragma once

#include <array>

#include "model/cell_table.h"

namespace keldray {

// Status of a calculation pass. 0: every step stored. Otherwise the step whose result was not
// finite (division by zero, overflow, invalid operation): n for step n of Recalculate, 100 + n for
// step n of RecalculateEntryMode. Cells of earlier steps keep their new values, later cells their
// old ones; the entry logic reports the number, the target solver treats it as a failed attempt.
using CalcStatus = int;

// (opening + closing net debt) x rate% x days / kAverageDebt is interest on the average debt.
inline constexpr double kAverageDebt = 73000;

// Zero guard: 0 when the divisor is exactly 0, else the quotient. The quotient is evaluated either
// way; with a zero divisor it is an IEEE infinity or NaN that is simply dropped.
constexpr double Guard(double divisor, double quotient) { return divisor == 0 ? 0.0 : quotient; }
inline constexpr int kEntryModeStatusBase = 100;

// Normal pass: drivers (percentages, days, per-share figures) give the amounts.
CalcStatus Recalculate(CellTable& t);
// Data-entry pass: entered amounts give the drivers.
CalcStatus RecalculateEntryMode(CellTable& t);

// The cells' values alone, side by side, indexed like the cell table.
using CellValues = std::array<double, kTableSize>;
inline double& ValueOf(CellTable& t, int cell) { return t[cell].Value; }
inline double& ValueOf(CellValues& v, int cell) { return v[static_cast<unsigned>(cell)]; }
// Either pass on such values: the same steps with the same arithmetic and status.
CalcStatus Recalculate(CellValues& values, bool entryMode);

// Derives VOLUME REVENUE and BASE REVENUE from Revenue and the two increase percentages. An
// increase of exactly -100 % cannot be undone: it counts as 0 and is set to 0. False, with nothing
// changed, when a part is not finite.
bool SplitRevenue(CellTable& t);
bool SplitRevenue(CellValues& values);

// Days in one period unit for a Periods/Year value; 0 for an unknown count.
double DaysPerUnit(double periodsPerYear);

}  // namespace keldray
