#pragma once

#include <cstdint>
#include <span>

#include "model/cell_table.h"

namespace keldray {

// One row of the cell list, in cell-number order.
struct CellRow {
  int cell;
  const char* name;
  std::uint32_t flags;
  double minValue, maxValue, solveMin, solveMax;
  std::uint32_t solveMask;
  std::int16_t fileNumber, boxFA, boxFB, boxFC, boxFG;
};

std::span<const CellRow> CellRows();

}  // namespace keldray
