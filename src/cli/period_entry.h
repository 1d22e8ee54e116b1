#pragma once

// keldray-cli's ENTRY period=N:UNIT: what the Time Period dialog's OK does with length N in the
// unit days, weeks, months or years.

#include <optional>
#include <string_view>

#include "model/time_period.h"

namespace keldray {
class Model;
}

namespace keldray::cli {

// "N:UNIT": N a plain decimal number, UNIT days, weeks, months or years in any letter case.
std::optional<TimePeriodChoice> ParsePeriod(std::string_view text);

// Enters the period as the dialog's OK would. When OK would stay disabled (the length or its span
// in days out of bounds, or a fraction of a day) nothing is entered and stderr says why. True when
// the period stands.
bool EnterPeriod(Model& model, const TimePeriodChoice& period);

}  // namespace keldray::cli
