#pragma once

#include <array>

namespace keldray {

inline constexpr int kMaxCandidates = 90;

// The candidate list of the current target, read by the Target window. Slots run from 1.
struct TargetList {
  int cell = 0;      // the calculated cell typed into
  double value = 0;  // the figure typed
  int count = 0;     // listed candidates
  std::array<int, kMaxCandidates + 1> cells{};
  std::array<double, kMaxCandidates + 1> scores{};  // raw sensitivity while searching, then 0..999
  double topScore = 0;
  bool isNew = false;  // a fresh search: the window starts at the top
};

}  // namespace keldray
