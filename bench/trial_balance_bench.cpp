// A 10,000-account trial balance read, mapped by the advisor and built into a checked model: the
// whole of keldray-cli trial-balance but the writing of the model file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "advisor/account_mapping.h"
#include "files/places.h"
#include "files/trial_balance.h"
#include "files/trial_balance_build.h"
#include "model/model.h"
#include "support/silent_host.h"
#include "support/temp_dir.h"

namespace {

using namespace keldray;

// Real names over every field, several accounts to each, both sides.
constexpr const char* kNames[] = {
    "Turnover",        "Sales returns",       "Materials purchased", "Carriage inwards",  "Factory overheads",
    "Delivery costs",  "Office salaries",     "Rent and rates",      "Depreciation",      "Rent received",
    "Loan interest",   "Taxation",            "Interim dividend",    "Plant and machinery", "Motor vehicles",
    "Trade debtors",   "Prepayments",         "Work in progress",    "Trade creditors",   "Accruals",
    "VAT",             "Bank loan",           "Bank current account", "Share capital",    "Retained earnings",
    "Suspense",        "Zebra crossing fund", "Amounts owed to group undertakings due within one year"};

// The CSV is built and written once, then read again from disk in every iteration.
void TrialBalanceImport(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  keldray::testing::TempDir dir;
  std::string text = "Code,Account Name,Debit,Credit\n";
  for (int i = 0; i < accounts; ++i) {
    // The amount cycles from 100 to 1076.
    const double amount = 100 + i % 977;
    // The name is followed by i / 28, the count of kNames, so each row's name is distinct. Odd
    // rows fill Debit and leave Credit empty, and even rows do the reverse: row 0 is
    // "1000,Turnover 0,,100.000000" and row 1 is "1001,Sales returns 0,101.000000,".
    text += std::to_string(1000 + i) + "," + kNames[i % std::size(kNames)] + " " + std::to_string(i / 28) + "," +
            (i % 2 ? std::to_string(amount) + "," : "," + std::to_string(amount)) + "\n";
  }
  keldray::testing::WriteFileBytes(dir.File("tb.csv"), text);

  keldray::testing::SilentHost host;
  Model model(host);
  const Profile shipped((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string());
  DataEntryAdvisor advisor;
  // The advisor and the mapper are set up outside the loop, so the timing covers only reading,
  // mapping and building.
  advisor.ReadAdvisorSections(shipped, model.cells, host);
  const AccountMapper mapper(advisor, model.cells);
  for (auto _ : state) {
    const TrialBalanceRead read = ReadTrialBalanceFile(dir.File("tb.csv"));
    const std::vector<MappedAccount> mapped = MapTrialBalance(read.balance, mapper);
    const TrialBalanceBuild build = BuildTrialBalanceModel(model, read.balance, mapped, TrialBalanceSettings{});
    benchmark::DoNotOptimize(build.difference);
  }
  state.SetComplexityN(accounts);
}
// Two sizes four times apart let oN be checked: 10000 accounts should take about four times as
// long as 2500.
BENCHMARK(TrialBalanceImport)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
