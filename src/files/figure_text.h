#pragma once

// A figure as spreadsheets and accounting packages print it: "1,234.56", "(1,234.56)", "1,234.56-",
// "$ 1 234", "12.5%", "-£40", "1.5E+06", with spaces, a tab or a line end around it.

#include <optional>
#include <string_view>

namespace keldray {

// The number the text stands for, or nothing when it is not exactly one figure (letters, two
// figures, a "," that does not group thousands, a sign twice). Brackets and a trailing minus make
// it negative; a trailing "%" is dropped, as percentage boxes hold percentage points; currency
// signs ($ £ € ¥) are ignored. The text is UTF-8.
std::optional<double> ReadFigure(std::string_view text);

// A balance as a ledger prints it, debits positive: a figure as ReadFigure reads it, with "Dr" or
// "Cr" (any case, before or after it) saying which side it stands on: "1,234.56 Cr" is -1234.56,
// "Dr 40" is 40. Without a side it is the figure as it stands.
std::optional<double> ReadBalanceFigure(std::string_view text);

}  // namespace keldray
