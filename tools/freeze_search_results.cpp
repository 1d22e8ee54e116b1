// Writes the solver's frozen results (tests/solver/frozen_searches.txt): run it only when a change
// of the solver's decisions is intended, and say so in the commit.
#include <cstdio>

#include "support/search_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: keldray_freeze_search_results OUT.txt\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 3;
  for (const std::string& line : keldray::testing::RunSearchCases(keldray::testing::kFrozenSearchCases)) {
    std::fprintf(out, "%s\n", line.c_str());
  }
  return std::fclose(out) == 0 ? 0 : 3;
}
