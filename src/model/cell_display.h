#pragma once

#include <string>

#include "model/cell_table.h"
#include "model/host.h"

namespace keldray {

// Shown for a zero value and, outside Delta Mode, for a value outside the cell's limits.
inline constexpr std::string_view kEmptyValueText = ". . . . . .";

// The value rounded to 0 or 2 decimals in "#,##0" or "#,##0.00".
std::string FormatNumber(double value, int decimals);

// The value rounded to the cell's precision in "#,##0.00" (two-decimal cells) or "#,##0".
std::string FormatCellValue(const CellTable& t, double value, int cell);

// The text every box of the cell shows. In Delta Mode differences are shown whatever the range.
std::string CellText(const CellTable& t, int cell, bool deltaMode);

// The time-period length box, unit button and caption for the current period cells.
PeriodDisplay PeriodDisplayFor(const CellTable& t);

}  // namespace keldray
