#pragma once

// The model's calculation as spreadsheet formulas: each calculated cell a formula of the others,
// by their defined names, generated from the very steps of the calculation pass, so that a
// workbook recalculates as the program does.

#include <array>
#include <string>

#include "model/cells.h"

namespace keldray {

class CellTable;

// Formulas in the spreadsheet's own syntax without the leading "=" ("Revenue*Variable_COGS_pct/100");
// empty for a cell the pass does not calculate (an input).
struct WorkbookFormulas {
  std::array<std::string, kTableSize> formula;
};

// Data Entry Mode derives the drivers from the accounts; otherwise the drivers make the accounts.
WorkbookFormulas FormulasOfPass(const CellTable& cells, bool entryMode);

// The defined names of the cells in a workbook: each cell's name in letters, digits and "_" ("%"
// is "pct", "&" is "and"), unique among the cells.
using WorkbookNameList = std::array<std::string, kTableSize>;
WorkbookNameList WorkbookNames(const CellTable& cells);

}  // namespace keldray
