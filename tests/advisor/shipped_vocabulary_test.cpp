// The vocabulary shipped in the default profile, held against the account names people find in
// trial balances and published statements (UK, US and IFRS wording).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "files/places.h"
#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

// Each test starts from the shipped KELDRAY.INI in the program folder, read into a fresh model and
// advisor.
class ShippedVocabularyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Profile profile((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string());
    advisor.ReadAdvisorSections(profile, model.cells, host);
    // A fatal failure in SetUp skips the test body, so a profile whose advisor sections raise a
    // warning fails every test here before it runs.
    ASSERT_TRUE(host.messages.empty()) << host.LastText();
  }
  // Returns the candidate cells in ascending cell index, not in the order the advisor lists them.
  std::vector<int> Search(const std::string& text) {
    advisor.Match_KeyWords(model.cells, text);
    std::vector<int> cells;
    for (int c = 1; c <= kCellCount; ++c) {
      if (DataEntryAdvisor::IsCandidate(model.cells[c])) cells.push_back(c);
    }
    return cells;
  }
  static bool Has(const std::vector<int>& cells, int cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
  }
  // Used only in failure messages: the trimmed names of the cells, each followed by "; ".
  std::string Names(const std::vector<int>& cells) const {
    std::string names;
    for (int c : cells) names += std::string(model.cells[c].TrimmedName()) + "; ";
    return names;
  }

  testing::RecordingHost host;
  Model model{host};
  DataEntryAdvisor advisor;
};

// Every synonym entry must name an enterable cell, and field entries must pair one to one with the
// enterable cells.
TEST_F(ShippedVocabularyTest, ListsEveryEnterableFieldOnceAndNothingElse) {
  std::set<int> fields;
  for (const SynonymEntry& entry : advisor.SynonymList()) {
    // Asserted before the next line indexes model.cells with entry.Cell, so a bad number stops the
    // loop there.
    ASSERT_TRUE(IsModelCell(entry.Cell)) << entry.FileNumber << "," << entry.Text;
    EXPECT_TRUE(IsEnterableCell(model.cells, entry.Cell)) << model.cells[entry.Cell].TrimmedName();
    if (entry.IsField()) {
      EXPECT_TRUE(fields.insert(entry.Cell).second) << "twice: " << entry.Cell;
    }
  }
  // Checks the other direction: an enterable cell with no field entry fails here, as does a field
  // entry for a cell that is not enterable.
  for (int c = 1; c <= kCellCount; ++c) {
    EXPECT_EQ(fields.count(c), IsEnterableCell(model.cells, c) ? 1u : 0u) << model.cells[c].TrimmedName();
  }
}

// The keyword is the text before the first space. It must also be exactly what Next_Word reads
// first, which rules out lower case and leading separators, and it must appear only once.
TEST_F(ShippedVocabularyTest, KeywordLinesAreCapitalWordsNamingEnterableFields) {
  std::set<std::string> seen;
  for (std::string line : advisor.KeywordList()) {
    const std::string keyword = line.substr(0, line.find(' '));
    std::string rest = line;
    // This consumes the keyword from rest, so the loop below sees only the numbers.
    EXPECT_EQ(Next_Word(rest), keyword) << line;
    EXPECT_TRUE(seen.insert(keyword).second) << "twice: " << keyword;
    bool first = true;
    // first turns false in the increment, so only the first number may be 0. The advisor stops
    // reading a line at any later 0, which would drop the numbers after it.
    for (std::string word = Next_Word(rest); !word.empty(); word = Next_Word(rest), first = false) {
      const std::optional<int> number = ReadVocabularyNumber(word);
      // Each word after the keyword must read as a number within sixteen bits;
      // ReadVocabularyNumber gives no value otherwise.
      ASSERT_TRUE(number) << line;
      EXPECT_TRUE(first || *number != 0) << "a 0 after the first number ends the line: " << line;
      // Linear search for the cell carrying this file number; it ends at kCellCount + 1 when none
      // does.
      int cell = 1;
      while (cell <= kCellCount && model.cells[cell].FileNumber != *number) ++cell;
      // Asserted before IsEnterableCell is given the index, so an out-of-range index is never
      // passed on.
      ASSERT_LE(cell, kCellCount) << line;
      EXPECT_TRUE(IsEnterableCell(model.cells, cell)) << line;
    }
  }
}

// A field entry is searched by the name the list shows for the cell, a synonym entry by its own
// text, and either way its cell must stay among the candidates.
TEST_F(ShippedVocabularyTest, EveryWordOfEveryShownNameFindsItsField) {
  for (const SynonymEntry& entry : advisor.SynonymList()) {
    const std::string text = entry.IsField() ? std::string(model.cells[entry.Cell].TrimmedName()) : entry.Text;
    EXPECT_TRUE(Has(Search(text), entry.Cell)) << text;
  }
}

// Each small word alone must leave all 30 enterable cells listed, just as an empty search does.
// Added to a search, it must leave that search's candidates exactly as they were.
TEST_F(ShippedVocabularyTest, SmallWordsNeverEmptyTheList) {
  // "&" stands alone here because a lone "&" is read as the word AND.
  for (const char* word : {"and", "of", "the", "for", "&", "less", "to", "in", "other", "sundry", "total"}) {
    EXPECT_EQ(Search(word).size(), 30u) << word;
    EXPECT_EQ(Search(std::string("trade debtors ") + word), Search("trade debtors")) << word;
  }
}

// Each name finds the field a bookkeeper would put it in, among the candidates; a name of two
// words narrows the list to no more than the window shows at once.
struct AccountCase {
  // Account name as it is typed into the search, mixed case and punctuation included.
  const char* name;
  // Cell index of the field the name should find, one of the model's named cell constants.
  int field;
};

TEST_F(ShippedVocabularyTest, AccountNamesFindTheirField) {
  const AccountCase cases[] = {
      {"Sales", kRevenue},
      {"Turnover", kRevenue},
      {"Net sales", kRevenue},
      {"Fee income", kRevenue},
      {"Rental income", kSundryIncome},
      {"Bank interest received", kSundryIncome},
      {"Profit on disposal of fixed assets", kSundryIncome},
      {"Purchases", kVariableCOGS},
      {"Cost of sales", kVariableCOGS},
      {"Carriage inwards", kVariableCOGS},
      {"Direct labour", kVariableCOGS},
      {"Direct labor", kVariableCOGS},
      {"Subcontractors", kVariableCOGS},
      {"Opening stock", kVariableCOGS},
      {"Factory overheads", kFixedCOGS},
      {"Depreciation - plant and machinery", kFixedCOGS},
      {"Carriage outwards", kVariableExpenses},
      {"Sales commission", kVariableExpenses},
      {"Bad debts", kVariableExpenses},
      {"Credit card charges", kVariableExpenses},
      {"Rent and rates", kFixedExpenses},
      {"Salaries", kFixedExpenses},
      {"Wages and salaries", kFixedExpenses},
      {"Employers NI", kFixedExpenses},
      {"Light and heat", kFixedExpenses},
      {"Insurance", kFixedExpenses},
      {"Audit fees", kFixedExpenses},
      {"Accountancy fees", kFixedExpenses},
      {"Legal and professional fees", kFixedExpenses},
      {"Advertising", kFixedExpenses},
      {"Motor expenses", kFixedExpenses},
      {"Travelling expenses", kFixedExpenses},
      {"Telephone", kFixedExpenses},
      {"Printing, postage and stationery", kFixedExpenses},
      {"Bank charges", kFixedExpenses},
      {"Repairs and renewals", kFixedExpenses},
      {"Depreciation", kFixedExpenses},
      {"Amortization of intangibles", kFixedExpenses},
      {"SG&A", kFixedExpenses},
      {"Bank loan interest", kInterest},
      {"Corporation tax", kTax},
      {"Income tax expense", kTax},
      {"Exceptional items", kExtraordinaryItems},
      {"Dividends paid", kDividends},
      {"Drawings", kDividends},
      {"Trade debtors", kDebtors},
      {"Accounts receivable", kDebtors},
      {"A/R", kDebtors},
      {"Trade receivables", kDebtors},
      {"Raw materials", kRawMaterials},
      {"Work in progress", kWorkInProgress},
      {"WIP", kWorkInProgress},
      {"Closing stock", kFinishedGoods},
      {"Inventory", kFinishedGoods},
      {"Prepayments", kSundryCurrentAssets},
      {"Other debtors", kSundryCurrentAssets},
      {"Pre-paid expenses", kSundryCurrentAssets},
      {"Trade creditors", kTradeCreditors},
      {"Accounts payable", kTradeCreditors},
      {"A/P", kTradeCreditors},
      {"Accruals", kOtherCreditors},
      {"VAT", kOtherCreditors},
      {"PAYE/NIC", kOtherCreditors},
      {"Corporation tax payable", kSundryCurrentLiabilities},
      {"Plant and machinery", kFixedAssets},
      {"Motor vehicles", kFixedAssets},
      {"Fixtures & fittings", kFixedAssets},
      {"Freehold property", kFixedAssets},
      {"PPE", kFixedAssets},
      {"Property, plant and equipment", kFixedAssets},
      {"Office equipment", kFixedAssets},
      {"Investment property", kInvestments},
      {"Deferred tax liability", kSundryNonCurrentLiabilities},
      {"Deferred tax asset", kSundryNonCurrentAssets},
      {"Bank overdraft", kNetDebtOpening},
      {"Bank loan", kNetDebtOpening},
      {"Hire purchase creditors", kNetDebtOpening},
      {"Cash at bank", kNetDebtOpening},
      {"Lease liabilities", kNetDebtOpening},
      {"Share capital", kEquityOpening},
      {"Common stock", kEquityOpening},
      {"Retained earnings", kEquityOpening},
      {"Profit and loss account", kEquityOpening},
      {"Share premium", kEquityOpening},
      {"Additional paid-in capital", kEquityOpening},
      {"Capital introduced", kEquityAdjustment},
      {"Directors loan account", kOtherFundingOpening},
      {"Minority interests", kOtherFundingOpening},
      {"Shares in issue", kNumberOfShares},
      {"P/E ratio", kPriceEarningsRatio},
      {"COGS", kVariableCOGS},
      {"Utilities", kFixedExpenses},
      {"Debtors control account", kDebtors},
      {"Sales ledger control", kDebtors},
      {"Purchase ledger control", kTradeCreditors},
      {"Rent", kFixedExpenses},
      {"Business rates", kFixedExpenses},
      {"Employer's pension contributions", kFixedExpenses},
      {"Goodwill", kFixedAssets},
      {"Patents and trademarks", kFixedAssets},
      {"Loan from director", kOtherFundingOpening},
      {"Net book value", kFixedAssets},
      {"Net wages", kOtherCreditors},
      {"Interest payable", kInterest},
      {"Provision for doubtful debts", kDebtors},
      {"Accumulated depreciation", kFixedAssets},
      {"Deferred income", kOtherCreditors},
      {"Social security and other taxes", kOtherCreditors},
      {"Issue of shares", kEquityAdjustment},
  };
  // SCOPED_TRACE tags every failure in this iteration with the account name, so one failing name
  // does not hide the others.
  for (const AccountCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> found = Search(c.name);
    EXPECT_TRUE(Has(found, c.field)) << "found: " << Names(found);
    const std::string name = c.name;
    // Exactly one space is the test for a two-word name. A name such as "P/E ratio" also
    // qualifies, although Next_Word reads three words from it.
    if (std::count(name.begin(), name.end(), ' ') == 1) {
      // The name is searched again straight after an empty search. CandidateRows is then counted
      // with synonym rows as well as field rows.
      advisor.Match_KeyWords(model.cells, "");
      advisor.Match_KeyWords(model.cells, name);
      // kAdvisorRows is the most rows the window shows at once, so a two-word name must never need
      // scrolling.
      EXPECT_LE(advisor.CandidateRows(model.cells).size(), static_cast<std::size_t>(kAdvisorRows))
          << "found: " << Names(found);
    }
  }
}

}  // namespace
}  // namespace keldray
