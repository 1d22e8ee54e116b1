/*
 * Builds the cell table from the static cell list and formula list, and rounds and compares values
 * at each cell's precision. BuildCellTable first clears records 0 to 83, then overwrites each
 * listed cell's record. Last, for each formula, it puts the formula's own bit on the formula cell
 * and ORs that bit into the bank A or bank B usage mask of each ingredient.
 */
#include "model/cell_table.h"

#include <algorithm>
#include <cmath>

#include "model/cell_list.h"

namespace keldray {

std::string_view CellDef::TrimmedName() const {
  std::string_view name = NameField();
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

double RoundToDecimals(double value, int decimals) {
  // Example: as whole numbers 2.5 gives 3 and -2.5 gives -2; any decimals other than 2 round to a
  // whole number.
  const double rounded = decimals == 2 ? std::floor(value * 100 + 0.5) / 100 : std::floor(value + 0.5);
  return std::isfinite(rounded) ? rounded : 0;
}

double CellTable::RoundToCellPrecision(double value, int cell) const {
  return RoundToDecimals(value, (*this)[cell].Has(flags::TwoDecimals) ? 2 : 0);
}

bool CellTable::CellDiffers(double value, int cell) const { return ValuesDiffer((*this)[cell].Value, value, cell); }

bool CellTable::ValuesDiffer(double now, double value, int cell) const {
  const double d = std::fabs(now - value);
  // A difference under 0.005 never counts; from there up to 0.5 it counts only for two-decimal
  // cells, so a whole-number cell reads 10 and 10.3 as equal.
  if (d < 0.005) return false;
  return (*this)[cell].Has(flags::TwoDecimals) || d >= 0.5;
}

void ClearCellTable(CellTable& table, int n) {
  // Stops at record 99 even when n is larger; Value is cleared too, while SavedValue, EntryValue
  // and BaseValue are left as they were.
  for (int i = 0; i <= n && IsTableIndex(i); ++i) {
    CellDef& c = table[i];
    c.Value = 0;
    c.Flags = 0;
    c.MinValue = c.SolveMin = -kDefaultLimit;
    c.MaxValue = c.SolveMax = kDefaultLimit;
    c.BoxFA = c.BoxFB = c.BoxFC = c.BoxFG = c.BoxFH = -1;
    c.Name.fill(' ');
  }
}

void BuildCellTable(CellTable& table) {
  table.cellCount_ = kCellCount;
  ClearCellTable(table, kCellCount);
  for (const CellRow& row : CellRows()) {
    CellDef& c = table[row.cell];
    c = CellDef{};
    c.Name.fill(' ');
    std::string_view name = row.name;
    std::copy_n(name.begin(), std::min<size_t>(name.size(), kNameWidth), c.Name.begin());
    c.Flags = row.flags;
    c.MinValue = row.minValue;
    c.MaxValue = row.maxValue;
    c.SolveMin = row.solveMin;
    c.SolveMax = row.solveMax;
    c.SolveMask = row.solveMask;
    c.FileNumber = row.fileNumber;
    c.BoxFA = row.boxFA;
    c.BoxFB = row.boxFB;
    c.BoxFC = row.boxFC;
    c.BoxFG = row.boxFG;
  }
  for (const FormulaDef& f : Formulas()) {
    table[f.cell].FormulaId = f.bit | (f.bank == Bank::B ? kBankB : 0);
    for (int ingredient : f.ingredients) {
      if (ingredient == 0) break;
      (f.bank == Bank::B ? table[ingredient].UsedInB : table[ingredient].UsedInA) |= f.bit;
    }
  }
}

}  // namespace keldray
