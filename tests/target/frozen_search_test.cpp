// The solver decides exactly as the frozen results say: same candidates in the same order, same
// scores, same solutions to the last bit, same partial marks, on thousands of random targets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/search_cases.h"

namespace keldray {
namespace {

TEST(FrozenSearchTest, EverySearchDecidesAsFrozen) {
  std::ifstream file(KELDRAY_FROZEN_SEARCHES);
  ASSERT_TRUE(file) << "missing " << KELDRAY_FROZEN_SEARCHES;
  std::vector<std::string> frozen;
  for (std::string line; std::getline(file, line);) frozen.push_back(line);
  ASSERT_EQ(frozen.size(), static_cast<size_t>(testing::kFrozenSearchCases));

  const std::vector<std::string> now = testing::RunSearchCases(testing::kFrozenSearchCases);
  int differing = 0;
  for (size_t n = 0; n < frozen.size(); ++n) {
    if (now[n] == frozen[n]) continue;
    if (++differing <= 5) ADD_FAILURE() << "case " << n << "\n frozen: " << frozen[n] << "\n    now: " << now[n];
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace keldray
