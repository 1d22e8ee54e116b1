// One Data Entry Advisor search over the shipped vocabulary, as each line of a trial balance
// needs: the account names below go round, so that the known, the inflected and the unknown
// words all take their turn.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "advisor/advisor.h"
#include "files/places.h"
#include "model/model.h"

namespace {

using namespace keldray;

class SilentHost : public Host {
 public:
  Answer ShowMessage(const Message&) override { return Answer::No; }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
};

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
  SilentHost host;
  Model model(host);
  DataEntryAdvisor advisor;
  advisor.ReadAdvisorSections(Profile((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string()),
                              model.cells, host);
  if (advisor.KeywordList().empty()) {
    state.SkipWithError("no shipped vocabulary");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    advisor.Match_KeyWords(model.cells, kNames[next]);
    benchmark::DoNotOptimize(advisor.LastSearch().fields.data());
    next = (next + 1) % kNames.size();
  }
}
BENCHMARK(AdvisorSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
