// The shipped vocabulary against account names taken from published charts of accounts, each
// with the fields an accountant would enter it in (data/account_names.txt beside this file).
// KELDRAY_SHOW_MISSES=1 prints every name whose right field is not first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "files/places.h"
#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

// One data line of the name table, kept with its source line number for failure messages.
struct NamedAccount {
  std::string name;
  // Holds cell indices, not file numbers; ReadNameTable turns each file number into the cell
  // carrying it.
  std::vector<int> cells;  // the right fields, the usual one first
  int line = 0;
};

struct NameTable {
  std::vector<NamedAccount> accounts;
  std::set<std::string> sources;
  std::vector<std::string> faults;  // lines the test cannot read
};

// Reads lines of the form "file numbers | account name". Empty lines and lines starting with '#'
// are skipped, and lines starting with '@' name a source. For example "55 15 | Sales" gives the
// name "Sales" with the cells whose FileNumber is 55 and then 15.
NameTable ReadNameTable(const std::string& path, const CellTable& cells) {
  NameTable table;
  std::ifstream in(path);
  if (!in) table.faults.push_back("cannot read " + path);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    if (text[0] == '@') {
      table.sources.insert(text.substr(text.find_first_not_of("@ ")));
      continue;
    }
    const std::size_t bar = text.find('|');
    // A data line needs a bar and at least one '@' source line above it; otherwise it is recorded
    // as a fault and dropped.
    if (bar == std::string::npos || table.sources.empty()) {
      table.faults.push_back("line " + std::to_string(number) + ": " + text);
      continue;
    }
    NamedAccount account{text.substr(text.find_first_not_of(' ', bar + 1)), {}, number};
    std::istringstream fields(text.substr(0, bar));
    // Reads whole numbers until the first text that is not one, so the number list ends there
    // without a fault.
    for (int fileNumber; fields >> fileNumber;) {
      int cell = 1;
      while (cell <= kCellCount && cells[cell].FileNumber != fileNumber) ++cell;
      // An unknown number still pushes kCellCount + 1 as its cell, but the recorded fault already
      // fails the test through ADD_FAILURE.
      if (cell > kCellCount)
        table.faults.push_back("line " + std::to_string(number) + ": no field " + std::to_string(fileNumber));
      account.cells.push_back(cell);
    }
    if (account.cells.empty()) table.faults.push_back("line " + std::to_string(number) + ": no fields");
    table.accounts.push_back(std::move(account));
  }
  return table;
}

TEST(RealAccountNames, TheShippedVocabularyPlacesThem) {
  testing::RecordingHost host;
  Model model{host};
  DataEntryAdvisor advisor;
  advisor.ReadAdvisorSections(Profile((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string()), model.cells,
                              host);
  ASSERT_TRUE(host.messages.empty());

  const NameTable table = ReadNameTable(KELDRAY_ADVISOR_NAMES, model.cells);
  for (const std::string& fault : table.faults) ADD_FAILURE() << fault;
  EXPECT_GE(table.sources.size(), 8u);
  EXPECT_GE(table.accounts.size(), 1500u);

  // Only whether the variable is set counts; any value, even an empty one, turns the listing on.
  const bool showMisses = std::getenv("KELDRAY_SHOW_MISSES") != nullptr;
  int listed = 0, first = 0, empty = 0;
  for (const NamedAccount& account : table.accounts) {
    advisor.Match_KeyWords(model.cells, account.name);
    std::vector<int> fields;
    // Only field rows count; synonym rows name a field that already has its own field row.
    for (const AdvisorRow& row : advisor.CandidateRows(model.cells)) {
      if (row.kind == AdvisorRow::Kind::Field) fields.push_back(row.cell);
    }
    const auto right = [&](int cell) {
      return std::find(account.cells.begin(), account.cells.end(), cell) != account.cells.end();
    };
    // Listed means any right field is among the candidate fields. First means the top candidate is
    // a right field, and a name with no candidates is neither.
    const bool isListed = std::any_of(fields.begin(), fields.end(), right);
    const bool isFirst = !fields.empty() && right(fields.front());
    listed += isListed;
    first += isFirst;
    empty += fields.empty();
    if (showMisses && !isFirst) {
      // Each miss is printed as "second" (right field listed but not first), "empty" (nothing
      // found) or "wrong" (only other fields found), then the file numbers found in list order.
      std::cout << (isListed         ? "second "
                    : fields.empty() ? "empty  "
                                     : "wrong  ")
                << account.line << " " << account.name << " ->";
      for (int cell : fields) std::cout << " " << model.cells[cell].FileNumber;
      std::cout << "\n";
    }
  }
  const double n = static_cast<double>(table.accounts.size());
  std::cout << table.accounts.size() << " names from " << table.sources.size() << " sources: listed "
            << 100.0 * listed / n << " %, first " << 100.0 * first / n << " %, empty " << 100.0 * empty / n << " %\n";
  // The vocabulary passes when at least 95 % of names list a right field and at least 80 % put one
  // first.
  EXPECT_GE(listed, 0.95 * n);
  EXPECT_GE(first, 0.80 * n);
}

}  // namespace
}  // namespace keldray
