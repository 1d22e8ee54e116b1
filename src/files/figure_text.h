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

}  // namespace keldray
