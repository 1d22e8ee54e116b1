// The solver decides exactly as the frozen results say: same candidates in the same order, same
// scores, same solutions to the last bit, same partial marks, on thousands of random targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frozen_lines.h"
#include "support/search_cases.h"
#include "solver/search.h"

namespace keldray {
namespace {

TEST(FrozenSearchTest, EverySearchDecidesAsFrozen) {
  const std::vector<std::string> frozen = testing::ReadLines(KELDRAY_FROZEN_SEARCHES);
  ASSERT_EQ(frozen.size(), static_cast<size_t>(testing::kFrozenSearchCases));
  testing::ExpectSameLines(frozen, testing::RunSearchCases(testing::kFrozenSearchCases), "frozen");
}

// Candidates are started side by side before the previous one's leftovers are known; the check in
// cell order must mend any wrong start, which the usual guess almost never makes: same lists, and
// the same entry values, marks and passes left in the model.
TEST(FrozenSearchTest, WrongStartsAreMendedToTheSameDecisions) {
  constexpr int kCases = 500;
  const std::vector<std::string> usual = testing::RunSearchCases(kCases, true);
  for (const StartGuess guess : {StartGuess::None, StartGuess::Every}) {
    SCOPED_TRACE(guess == StartGuess::None ? "none started" : "every one started");
    UseStartGuess(guess);
    const std::vector<std::string> now = testing::RunSearchCases(kCases, true);
    UseStartGuess(StartGuess::Baseline);
    testing::ExpectSameLines(usual, now, "usual");
  }
}

}  // namespace
}  // namespace keldray
