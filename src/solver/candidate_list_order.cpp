// The order of the candidate list and its scores.
#include "solver/candidate_list_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

namespace keldray {

namespace {

// Each cell's place in name order. Names are fixed by the cell table, so the order is worked out
// once; ties between equal scores, which are common, then cost an integer comparison.
const std::array<int, kTableSize>& NameRanks(const CellTable& t) {
  static const std::array<int, kTableSize> ranks = [&t] {
    std::array<int, kTableSize> cells{};
    std::iota(cells.begin(), cells.end(), 0);
    std::stable_sort(cells.begin() + 1, cells.begin() + t.CellCount() + 1,
                     [&t](int a, int b) { return t[a].NameField() < t[b].NameField(); });
    std::array<int, kTableSize> rank{};
    for (int place = 1; place <= t.CellCount(); ++place) rank[cells[place]] = place;
    return rank;
  }();
  return ranks;
}

// Far above the last bits of a score near 999, far below one score point.
constexpr double kScoreRoundingNudge = 1e-9;

}  // namespace

void ScaleScores(TargetList& list) {
  if (list.topScore == 0) return;
  for (int k = 1; k <= list.count; ++k) {
    // Sensitivities equal in exact arithmetic can differ in their last bits; without the nudge the
    // floor would give one 999 and the other 998, and their order would follow the bits, not the
    // names.
    const double scaled = std::floor(list.scores[k] * 999 / list.topScore + kScoreRoundingNudge);
    if (std::isfinite(scaled)) list.scores[k] = scaled;
  }
}

// Highest score first; equal scores in name order. Scores are finite and every cell has its own
// rank, so the order is total and any sort gives the same list.
void SortCandidates(TargetList& list, const CellTable& t) {
  const std::array<int, kTableSize>& rank = NameRanks(t);
  std::array<std::pair<double, int>, kMaxCandidates + 1> entries{};
  const int count = list.count;
  for (int k = 1; k <= count; ++k) entries[static_cast<unsigned>(k)] = {list.scores[k], list.cells[k]};
  std::sort(entries.begin() + 1, entries.begin() + count + 1, [&rank](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return rank[static_cast<unsigned>(a.second)] < rank[static_cast<unsigned>(b.second)];
  });
  for (int k = 1; k <= count; ++k) std::tie(list.scores[k], list.cells[k]) = entries[static_cast<unsigned>(k)];
}

}  // namespace keldray
