// The solver decides exactly as the frozen results say: same candidates in the same order, same
// scores, same solutions to the last bit, same partial marks, on thousands of random targets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/search_cases.h"
#include "target/search.h"

namespace keldray {
namespace {

std::vector<std::string> Frozen() {
  std::ifstream file(KELDRAY_FROZEN_SEARCHES);
  EXPECT_TRUE(file) << "missing " << KELDRAY_FROZEN_SEARCHES;
  std::vector<std::string> frozen;
  for (std::string line; std::getline(file, line);) frozen.push_back(line);
  return frozen;
}

void ExpectAsFrozen(const std::vector<std::string>& frozen) {
  ASSERT_EQ(frozen.size(), static_cast<size_t>(testing::kFrozenSearchCases));
  const std::vector<std::string> now = testing::RunSearchCases(testing::kFrozenSearchCases);
  int differing = 0;
  for (size_t n = 0; n < frozen.size(); ++n) {
    if (now[n] == frozen[n]) continue;
    if (++differing <= 5) ADD_FAILURE() << "case " << n << "\n frozen: " << frozen[n] << "\n    now: " << now[n];
  }
  EXPECT_EQ(differing, 0);
}

TEST(FrozenSearchTest, EverySearchDecidesAsFrozen) { ExpectAsFrozen(Frozen()); }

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
    int differing = 0;
    for (size_t n = 0; n < usual.size(); ++n) {
      if (now[n] == usual[n]) continue;
      if (++differing <= 3) ADD_FAILURE() << "case " << n << "\n usual: " << usual[n] << "\n   now: " << now[n];
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace keldray
