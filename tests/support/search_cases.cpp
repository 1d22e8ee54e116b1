/*
 * Builds the frozen target-search cases. CellsToSearch reads the input and result cells from a
 * fresh model's flags. RunSearchCases repeatedly loads the realistic model, shifts a few inputs,
 * asks one result for a new value and records what the search left, with every double written as
 * its bits. The fixed seed makes the lines repeat from run to run.
 */
#include "support/search_cases.h"

#include "model/model.h"
#include "support/example_models.h"
#include "support/seeded_random.h"
#include "support/silent_host.h"

namespace keldray::testing {

namespace {

using Random = SeededRandom;

std::string Hex(double value) { return BitsHex(value); }

}  // namespace

SearchCells CellsToSearch() {
  SilentHost host;
  const Model probe(host);
  SearchCells cells;
  // Cells are numbered from 1 through CellCount inclusive, and a cell that has both flags lands in
  // both lists.
  for (int i = 1; i <= probe.cells.CellCount(); ++i) {
    if (probe.cells[i].Has(flags::Variable)) cells.inputs.push_back(i);
    if (probe.cells[i].Has(flags::Derived)) cells.results.push_back(i);
  }
  return cells;
}

std::string CandidatesText(const Model& model) {
  if (!model.TargetMode) return " none";
  std::string text;
  const TargetList& list = model.Target;
  // The target list is one-based with count entries, and each entry gives the score truncated to
  // an int. For example, cell 12 with score 3.7 and a partial mark reads " 12/3/<16 hex digits>p".
  for (int k = 1; k <= list.count; ++k) {
    const CellDef& c = model.cells[list.cells[k]];
    text += " " + std::to_string(list.cells[k]) + "/" + std::to_string(static_cast<int>(list.scores[k])) + "/" +
            Hex(c.EntryValue) + ((c.Marks & marks::Partial) != 0 ? "p" : "");
  }
  return text;
}

std::vector<std::string> RunSearchCases(int count, bool wholeModel) {
  SilentHost host;
  Random random(20261216);
  const auto [inputs, results] = CellsToSearch();

  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < count) {
    Model model(host);
    LoadRealisticModel(model);
    // A different business each time: a few inputs moved by up to a third either way, each
    // through the entry path so that the model stays valid (refused moves are simply not taken).
    for (int moves = 1 + random.Below(6); moves > 0; --moves) {
      const int cell = inputs[static_cast<size_t>(random.Below(static_cast<int>(inputs.size())))];
      const bool zero = wholeModel && random.Below(4) == 0;
      model.EnterValue(cell, zero ? 0 : model.cells[cell].Value * random.Factor(0.67, 1.33));
    }
    const int target = results[static_cast<size_t>(random.Below(static_cast<int>(results.size())))];
    const double wanted = model.cells[target].Value * random.Factor(0.5, 1.5);
    // A zero target adds no line, so the loop goes on until count lines exist. The draws it used
    // still advance the sequence, which keeps the frozen lines tied to this exact order of calls.
    if (wanted == 0) continue;
    model.EnterValue(target, wanted);

    std::string line = std::to_string(target) + " " + Hex(wanted) + " :" + CandidatesText(model);
    if (wholeModel) {
      line += " | " + std::to_string(model.CalculationPasses);
      for (int i = 1; i <= model.cells.CellCount(); ++i) {
        line += " " + Hex(model.cells[i].EntryValue) + "/" + std::to_string(model.cells[i].Marks);
      }
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace keldray::testing
