#include "model/cell_display.h"

#include <cmath>
#include <cstdio>

#include "model/cells.h"

namespace keldray {

namespace {

// Inserts "," between groups of three digits of the integer part of a plain "%f" number.
std::string GroupThousands(std::string_view plain) {
  const bool negative = !plain.empty() && plain.front() == '-';
  if (negative) plain.remove_prefix(1);
  const auto point = plain.find('.');
  const std::string_view whole = plain.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : plain.substr(point);

  std::string out = negative ? "-" : "";
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  out += fraction;
  return out;
}

}  // namespace

std::string FormatNumber(double value, int decimals) {
  double rounded = RoundToDecimals(value, decimals);
  if (rounded == 0) rounded = 0;  // no "-0"
  char plain[400];                // the largest double has 309 integer digits
  std::snprintf(plain, sizeof plain, decimals == 2 ? "%.2f" : "%.0f", rounded);
  return GroupThousands(plain);
}

std::string FormatCellValue(const CellTable& t, double value, int cell) {
  return FormatNumber(value, t[cell].Has(flags::TwoDecimals) ? 2 : 0);
}

std::string CellText(const CellTable& t, int cell, bool deltaMode) {
  const CellDef& c = t[cell];
  const bool outOfRange = c.Value < c.MinValue || c.Value > c.MaxValue;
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
  if (length == 1 && !unit.empty()) unit.pop_back();
  d.caption = "Time Period " + shown + unit;
  return d;
}

}  // namespace keldray
