// One linked cell read from a 10 MB .xlsx: a ledger-like sheet of 200,000 rows (an account name
// from the shared texts, five figures), near its top as a linked cell usually is, and at its end.
// And a model's workbook written whole (goal: 20 ms), as File > Export > Spreadsheet makes it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "files/workbook_export.h"
#include "files/workbook_reader.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/silent_host.h"
#include "support/zip_writer.h"

namespace {

using namespace keldray;
namespace fs = std::filesystem;

// Row r's column A points to shared text r % kAccounts, so the 200,000 rows reuse 1,000 names.
constexpr int kRows = 200'000;
constexpr int kAccounts = 1'000;

// The static local builds the file on the first call only, and all three read benchmarks share it;
// each process writes it again.
const std::string& BigWorkbook() {
  static const std::string path = [] {
    const fs::path folder = fs::temp_directory_path() / "keldray-bench";
    fs::create_directories(folder);
    const std::string file = (folder / "ledger-10mb.xlsx").string();
    // The fixed seed gives the same figures, and so the same file, on every run.
    std::mt19937 random(30);
    // A figure is written as c / 100, a point, then the absolute remainder: c = -12345 gives
    // "-123.45".
    std::uniform_int_distribution<long> cents(-99'999'999, 99'999'999);
    std::string sheet;
    // Room for 100 MiB of sheet XML is reserved so appending 200,000 rows does not keep
    // reallocating.
    sheet.reserve(std::size_t{100} << 20);
    for (int r = 1; r <= kRows; ++r) {
      const std::string row = std::to_string(r);
      sheet += "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"s\"><v>" + std::to_string(r % kAccounts) + "</v></c>";
      for (const char column : std::string("BCDEF")) {
        const long c = cents(random);
        sheet += std::string("<c r=\"") + column + row + "\" s=\"1\" t=\"n\"><v>" + std::to_string(c / 100) + "." +
                 std::to_string(std::labs(c % 100)) + "</v></c>";
      }
      sheet += "</row>";
    }
    std::vector<std::string> names;
    // Shared text a is "Account 1000+a sundry expenses", indexed from 0 to 999.
    for (int a = 0; a < kAccounts; ++a) names.push_back("Account " + std::to_string(1000 + a) + " sundry expenses");
    testing::WriteZip(file, testing::XlsxParts(sheet, names));
    return file;
  }();
  return path;
}

// Each iteration opens the workbook and reads the one cell from the sheet "Data"; a failed read,
// or a cell with no value, stops the benchmark with the reader's message.
void ReadCell(benchmark::State& state, const char* cell) {
  const std::string& path = BigWorkbook();
  const CellRef ref = *ParseCellRef(cell);
  for (auto _ : state) {
    const CellRead read = ReadOneCell(path, "Data", ref);
    if (!read.ok() || !read.value) state.SkipWithError(read.message.c_str());
    benchmark::DoNotOptimize(read.value);
  }
  // The file's size in MiB is reported beside the times.
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
}

void BM_ReadOneCellNearTop(benchmark::State& state) { ReadCell(state, "B4"); }
// F200000 is the last cell of the last row, so the reader must pass the whole sheet.
void BM_ReadOneCellAtEnd(benchmark::State& state) { ReadCell(state, "F200000"); }
// A999 holds shared text 999, the last name, so this read measures looking up a shared text.
void BM_ReadOneSharedTextNearTop(benchmark::State& state) { ReadCell(state, "A999"); }
BENCHMARK(BM_ReadOneCellNearTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneSharedTextNearTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneCellAtEnd)->Unit(benchmark::kMillisecond);

// EncodeWorkbook builds the workbook's bytes in memory, so the time excludes writing a file; a
// failure stops the benchmark with its error text.
void BM_EncodeWorkbook(benchmark::State& state) {
  testing::SilentHost host;
  Model model(host);
  testing::LoadRealisticModel(model);
  model.ModelTitle = "Realistic plan";
  model.ModelNotes = "Every account, the DuPont results, each calculated figure a formula.";
  for (auto _ : state) {
    std::string error;
    const std::optional<std::string> bytes = EncodeWorkbook(model, &error);
    if (!bytes) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_EncodeWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
