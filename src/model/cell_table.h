#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/cells.h"

namespace keldray {

inline constexpr double kDefaultLimit = 999999999;
inline constexpr int kNameWidth = 40;

// One cell: its fixed definition and its four values. Values are in the cell's own unit:
// money, percent (25 = 25 %), days, or a plain count.
struct CellDef {
  double Value = 0;       // the model on screen
  double SavedValue = 0;  // the one saved copy: undo, redo, swap, delta, refused entries
  double EntryValue = 0;  // typed in Data Entry Mode; the solver's solution
  double BaseValue = 0;   // the solver's baseline; period cells' true values during Delta
  std::uint32_t Flags = 0;
  double MinValue = -kDefaultLimit;
  double MaxValue = kDefaultLimit;
  double SolveMin = -kDefaultLimit;
  double SolveMax = kDefaultLimit;
  std::uint16_t Marks = 0;
  std::uint32_t SolveMask = 0;  // derived: its own target bit; input: bits of targets it moves
  std::uint32_t UsedInA = 0;    // formula bits of bank A whose formulas use this cell
  std::uint32_t UsedInB = 0;
  std::uint32_t FormulaId = 0;  // own formula bit; top bit set for bank B
  std::int16_t FileNumber = 0;  // external number in files, profiles and the advisor
  std::int16_t BoxFA = -1;      // box indexes per window, -1 = no box there
  std::int16_t BoxFB = -1;
  std::int16_t BoxFC = -1;
  std::int16_t BoxFG = -1;
  std::int16_t BoxFH = -1;
  std::array<char, kNameWidth> Name{};  // blank padded

  bool Has(std::uint32_t flag) const { return (Flags & flag) != 0; }
  std::string_view NameField() const { return {Name.data(), Name.size()}; }
  std::string_view TrimmedName() const;
};

inline constexpr std::uint32_t kBankB = 0x80000000;

enum class Bank { A, B };

// A formula cell and the direct ingredients of its formula as the calculation computes it.
struct FormulaDef {
  int cell;
  Bank bank;
  std::uint32_t bit;
  std::array<int, 8> ingredients;  // zero-terminated
};

std::span<const FormulaDef> Formulas();

// value rounded to 0 or 2 decimals, halves towards +infinity; an overflow gives 0.
double RoundToDecimals(double value, int decimals);

class CellTable {
 public:
  CellDef& operator[](int cell) { return records_[static_cast<unsigned>(cell)]; }
  const CellDef& operator[](int cell) const { return records_[static_cast<unsigned>(cell)]; }

  int CellCount() const { return cellCount_; }

  // Value rounded to the cell's precision: two decimals or whole, halves towards +infinity.
  double RoundToCellPrecision(double value, int cell) const;
  // True when the cell's Value and value differ at the cell's precision.
  bool CellDiffers(double value, int cell) const;
  // The same for now standing in for the cell's Value.
  bool ValuesDiffer(double now, double value, int cell) const;

 private:
  friend void BuildCellTable(CellTable& table);
  std::array<CellDef, kTableSize> records_{};
  int cellCount_ = 0;
};

// Fills the 83 cells with their definitions; every value starts at 0.
void BuildCellTable(CellTable& table);
// Resets records 0..n to the defaults; values other than Value are kept.
void ClearCellTable(CellTable& table, int n);

}  // namespace keldray
