/*
 * Turns cell values into the text the windows show. FormatNumber rounds and groups digits with
 * commas, and FormatCellValue picks 0 or 2 decimals from the cell's flag. CellText blanks zero and
 * out-of-range values, while PeriodDisplayFor builds the time-period caption and unit button.
 */
#include "model/cell_display.h"

#include <charconv>
#include <cmath>

#include "model/cells.h"

namespace keldray {

std::string FormatNumber(double value, int decimals) {
  double rounded = RoundToDecimals(value, decimals);
  if (rounded == 0) rounded = 0;  // no "-0"
  // Every box of every window is formatted after each entry, so this avoids printf and builds
  // the text in one allocation. to_chars in fixed form is the correctly rounded "%.0f"/"%.2f".
  char plain[400];  // the largest double has 309 integer digits
  const char* end = std::to_chars(plain, plain + sizeof plain, rounded, std::chars_format::fixed, decimals).ptr;
  std::string_view digits(plain, static_cast<size_t>(end - plain));

  const bool negative = digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  // Counts the digits before the point: the fixed text has one '.' plus the decimals after it, so
  // 1234567.89 at 2 decimals has 7.
  const size_t whole = decimals == 0 ? digits.size() : digits.size() - 1 - static_cast<size_t>(decimals);
  std::string out;
  out.reserve(digits.size() + whole / 3 + 1);
  if (negative) out += '-';
  for (size_t i = 0; i < whole; ++i) {
    // A comma goes before each digit that starts a group of three counted back from the point, so
    // 1234567 becomes 1,234,567.
    if (i > 0 && (whole - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  out.append(digits.substr(whole));
  return out;
}

std::string FormatCellValue(const CellTable& t, double value, int cell) {
  return FormatNumber(value, t[cell].Has(flags::TwoDecimals) ? 2 : 0);
}

std::string CellText(const CellTable& t, int cell, bool deltaMode) {
  const CellDef& c = t[cell];
  const bool outOfRange = c.Value < c.MinValue || c.Value > c.MaxValue;
  // Zero shows the empty text even in Delta Mode.
  if (c.Value == 0 || (!deltaMode && outOfRange)) return std::string(kEmptyValueText);
  return FormatCellValue(t, c.Value, cell);
}

PeriodDisplay PeriodDisplayFor(const CellTable& t) {
  const double periods = t[kPeriodsPerYear].Value;
  const double length = t[kTimePeriod].Value;

  PeriodDisplay d;
  d.lengthText = FormatCellValue(t, length, kTimePeriod);
  std::string unit;
  if (periods == 1) {
    unit = " Years", d.unitButton = 3;
  } else if (periods == 12) {
    unit = " Months", d.unitButton = 2;
  } else if (periods == 52) {
    unit = " Weeks", d.unitButton = 1;
  } else if (periods == 365) {
    unit = " Days", d.unitButton = 0;
  }

  std::string shown = d.lengthText;
  if (length == std::floor(length) && shown.size() >= 3) shown.resize(shown.size() - 3);
  // A length of exactly 1 takes the s off the unit, so " Months" becomes " Month".
  if (length == 1 && !unit.empty()) unit.pop_back();
  d.caption = "Time Period " + shown + unit;
  return d;
}

}  // namespace keldray
