#include "support/search_cases.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "model/model.h"
#include "support/example_models.h"

namespace keldray::testing {

namespace {

class SilentHost : public Host {
 public:
  Answer ShowMessage(const Message&) override { return Answer::Ok; }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
};

// A small generator of its own, so that the cases do not depend on a library's distributions.
class Random {
 public:
  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // A factor between low and high in steps of 1/1000.
  double Factor(double low, double high) { return low + (high - low) * Below(1001) / 1000.0; }

 private:
  std::uint64_t state_ = 20261216;
};

std::string Hex(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, bits);
  return text;
}

}  // namespace

std::vector<std::string> RunSearchCases(int count, bool wholeModel) {
  SilentHost host;
  Random random;
  std::vector<int> inputs, results;
  {
    Model probe(host);
    for (int i = 1; i <= probe.cells.CellCount(); ++i) {
      if (probe.cells[i].Has(flags::Variable)) inputs.push_back(i);
      if (probe.cells[i].Has(flags::Derived)) results.push_back(i);
    }
  }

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
    if (wanted == 0) continue;
    model.EnterValue(target, wanted);

    std::string line = std::to_string(target) + " " + Hex(wanted) + " :";
    if (model.TargetMode) {
      const TargetList& list = model.Target;
      for (int k = 1; k <= list.count; ++k) {
        const CellDef& c = model.cells[list.cells[k]];
        line += " " + std::to_string(list.cells[k]) + "/" + std::to_string(static_cast<int>(list.scores[k])) + "/" +
                Hex(c.EntryValue) + ((c.Marks & marks::Partial) != 0 ? "p" : "");
      }
    } else {
      line += " none";
    }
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
