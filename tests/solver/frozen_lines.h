#pragma once

// The frozen tests' files of case lines, and their comparison with the lines a run gives now.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace keldray::testing {

inline std::vector<std::string> ReadLines(const char* path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "missing " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Case by case; the first few that differ are shown beside what they should be.
inline void ExpectSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& now,
                            const std::string& expectedName) {
  ASSERT_EQ(expected.size(), now.size());
  const std::string nowName = std::string(expectedName.size() > 3 ? expectedName.size() - 3 : 0, ' ') + "now";
  int differing = 0;
  for (size_t n = 0; n < expected.size(); ++n) {
    if (now[n] == expected[n]) continue;
    if (++differing <= 5) {
      ADD_FAILURE() << "case " << n << "\n " << expectedName << ": " << expected[n] << "\n " << nowName << ": "
                    << now[n];
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace keldray::testing
