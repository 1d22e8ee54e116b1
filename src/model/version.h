#pragma once

#include <string_view>

namespace keldray {

inline constexpr int kMajorVersion = 7;
inline constexpr int kMinorVersion = 2;
inline constexpr std::string_view kRevisionLetter = "";
// Major x 100 + minor: 7.02 is 702. Files written by 700..709 count as one family.
inline constexpr int kProgramVersion = kMajorVersion * 100 + kMinorVersion;
inline constexpr std::string_view kVersionText = "7.02";

}  // namespace keldray
