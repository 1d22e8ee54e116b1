#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/cell_table.h"

namespace keldray::cli {

// A cell by its name (trimmed, any letter case) or as "#N".
std::optional<int> FindCell(const CellTable& cells, std::string_view text);

// A plain decimal number; "," group marks are accepted.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace keldray::cli
