// Text import and consolidation at scale: 290,000 lines of a ledger export, 1,000 model files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/consolidation.h"
#include "files/import_profile.h"
#include "files/model_document.h"
#include "files/places.h"
#include "files/profile.h"
#include "files/text_import.h"
#include "model/model.h"
#include "support/example_models.h"

namespace {

using namespace keldray;
namespace fs = std::filesystem;

// Every message is answered No and every file choice gets no file, so an import or consolidation
// that asks anything goes on without a person.
class SilentHost : public Host {
 public:
  Answer ShowMessage(const Message&) override { return Answer::No; }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
};

// Creating the folder does nothing when it already exists, so each run reuses the same folder and
// overwrites the files of earlier runs.
fs::path BenchFolder() {
  const fs::path folder = fs::temp_directory_path() / "keldray-bench";
  fs::create_directories(folder);
  return folder;
}

// The Ledgrix sample's account lines repeated after its heading to the given number of lines.
std::string LedgerFile(int lines) {
  std::ifstream sample(ProgramFolder() + "/import/ledgrix-sample.txt");
  std::string heading, body, line;
  // The first two lines of the sample become the heading and every later line the body.
  for (int n = 0; std::getline(sample, line); ++n) (n < 2 ? heading : body) += line + "\n";
  std::string text = heading;
  // The written count starts at 2 because the heading counts toward the total, and the body is
  // replayed from its top until that total is reached: for 29000 lines the file holds the 2
  // heading lines and 28998 account lines, the last copy of the body cut short.
  for (int written = 2; written < lines;) {
    std::istringstream accounts(body);
    while (written < lines && std::getline(accounts, line)) text += line + "\n", ++written;
  }
  const fs::path path = BenchFolder() / ("ledger-" + std::to_string(lines) + ".txt");
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// The ledger file is written before timing starts, and each iteration imports into a new Model and
// ImportProfile, so no earlier import's state carries over.
void BM_ImportLedgerLines(benchmark::State& state) {
  const std::string path = LedgerFile(static_cast<int>(state.range(0)));
  const Profile ini(ProgramFolder() + "/KELDRAY.INI");
  SilentHost host;
  for (auto _ : state) {
    Model model(host);
    ImportProfile loaded;
    benchmark::DoNotOptimize(ImportText(model, loaded, ini, "Ledgrix", path));
  }
  // The line count is recorded so that Complexity() can fit the times of the 29000 and 290000 runs
  // against it.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportLedgerLines)->Arg(29000)->Arg(290000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ConsolidateModelFiles(benchmark::State& state) {
  SilentHost host;
  std::vector<std::string> paths;
  {
    Model unit(host);
    testing::LoadRealisticModel(unit);
    for (int n = 0; n < state.range(0); ++n) {
      unit.ModelPath = (BenchFolder() / ("UNIT" + std::to_string(n) + ".FIN")).string();
      SaveModel(unit, false);
      paths.push_back(unit.ModelPath);
    }
  }
  // Each iteration consolidates every saved file by units into a fresh model.
  for (auto _ : state) {
    Model model(host);
    benchmark::DoNotOptimize(Consolidate(model, ConsolidateBy::Units, paths));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConsolidateModelFiles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
