// One Data Entry Advisor search over the shipped vocabulary, as each line of a trial balance
// needs: the account names below go round, so that the known, the inflected and the unknown
// words all take their turn.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "advisor/advisor.h"
#include "files/places.h"
#include "model/cell_table.h"

namespace {

using namespace keldray;

constexpr std::array kNames = {
    "Trade debtors",
    "Bank checking account",
    "Telephones",
    "Amounts owed to group undertakings due within one year",
    "Insurance - malpractice",
    "Accumulated Depreciation - Furniture & Fixtures",
    "Überweisung",
    "Investments accounted for using the equity method",
};

void AdvisorSearch(benchmark::State& state) {
  CellTable cells;
  BuildCellTable(cells);
  const Profile shipped((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string());
  DataEntryAdvisor advisor;
  if (!advisor.SetVocabulary(ReadAdvisorSection(shipped, "Synonyms"), ReadAdvisorSection(shipped, "KeyWords"), cells)) {
    state.SkipWithError("no shipped vocabulary");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    advisor.Match_KeyWords(cells, kNames[next]);
    benchmark::DoNotOptimize(advisor.LastSearch().fields.data());
    next = (next + 1) % kNames.size();
  }
}
BENCHMARK(AdvisorSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
