#pragma once

// Random target searches on random valid models, each written as one line of text that holds
// everything the search decides: the candidates in order, their scores, their solutions to the bit
// and their partial marks. A file of these lines freezes the solver's results, so that a faster
// solver can be shown to decide exactly as before.

#include <string>
#include <vector>

namespace keldray {
class Model;
}

namespace keldray::testing {

// The cells random cases move (the inputs) and aim at (the results).
struct SearchCells {
  std::vector<int> inputs;
  std::vector<int> results;
};
SearchCells CellsToSearch();

// The target list as a case's line holds it: " none" outside target mode, else each candidate's
// cell, score and solution bits, with "p" when it reaches only part of the way.
std::string CandidatesText(const Model& model);

// The searches' lines, count of them, from the same seed every time. With wholeModel some inputs
// are also set to zero, so that some candidates are not tried at all, and each line also holds
// every cell's entry value and marks and the passes run: what a search leaves besides its list.
std::vector<std::string> RunSearchCases(int count, bool wholeModel = false);

inline constexpr int kFrozenSearchCases = 2000;

}  // namespace keldray::testing
