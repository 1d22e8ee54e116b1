// Every shipped sample model as a set of books, exported as a trial balance in each layout a
// package uses, imported again: the advisor maps every account with confidence, and the model that
// comes out has the sample's figures to the penny.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "advisor/account_mapping.h"
#include "files/model_document.h"
#include "files/profile.h"
#include "files/startup.h"
#include "files/trial_balance.h"
#include "files/trial_balance_build.h"
#include "model/cell_display.h"
#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "support/trial_balance_books.h"

namespace keldray {
namespace {

using testing::BookAccount;
using testing::TbLayout;

// The advisor's synonym sections are loaded once per test from the shipped KELDRAY.INI, against
// host_model_'s cell table. The assertion stops any test from running with an advisor that knows
// no names.
class TrialBalanceRoundTripTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    advisor_.ReadAdvisorSections(Profile(std::string(KELDRAY_DATA) + "/KELDRAY.INI"), host_model_.cells, host_);
    ASSERT_FALSE(advisor_.SynonymList().empty());
  }
  testing::RecordingHost host_;
  // Members are built in the order they are declared, and host_model_ is built from host_. So
  // host_ must stay declared above it.
  Model host_model_{host_};
  DataEntryAdvisor advisor_;
};

// What a trial balance without opening balances cannot tell: the opening net debt and what
// follows from it.
bool FollowsOpeningNetDebt(int cell) {
  // These cells are the ones the comparison skips when the layout carries no opening balances.
  for (const int c : {kNetDebtOpening, kInterestPct, kNetDebtMovement, kCashFlow, kTotalFundingMovement,
                      kTotalFundingOpening}) {
    if (cell == c) return true;
  }
  return false;
}

// Not in any set of books: the revenue's split into volume and price, and the pass's scratch.
bool OutsideTheBooks(const CellDef& c, int cell) {
  // Internal cells and the revenue volume/price split are left out of the cell-by-cell comparison.
  return c.Has(flags::Internal) || cell == kRevenueVolumeIncreasePct || cell == kRevenuePriceIncreasePct ||
         cell == kBaseRevenue || cell == kVolumeRevenue;
}

// Each sample is opened, taken out of data entry mode and turned into a set of books. Each layout
// is then written, read back and mapped. A model is built from the mapping and compared with the
// sample cell by cell, so one failure here can come from the writer, the reader, the mapper or the
// builder.
TEST_P(TrialBalanceRoundTripTest, EveryLayoutGivesTheSampleBack) {
  testing::RecordingHost sampleHost;
  Model sample(sampleHost);
  NewModel(sample);
  ASSERT_EQ(OpenModelFile(sample, std::string(KELDRAY_DATA) + "/" + GetParam()), OpenResult::Opened);
  // A sample saved in data entry mode is taken out of it before its books are drawn, and the test
  // stops if that fails.
  if (sample.DataEntryMode) {
    ASSERT_TRUE(sample.LeaveDataEntryMode(true));
  }
  const std::vector<BookAccount> books = testing::BooksOf(sample);
  const AccountMapper mapper(advisor_, sample.cells);

  for (const TbLayout layout : testing::kTbLayouts) {
    SCOPED_TRACE(testing::LayoutName(layout));
    testing::TempDir dir;
    const TrialBalanceRead read = ReadTrialBalanceFile(testing::WriteTrialBalance(books, layout, dir.Path()));
    ASSERT_TRUE(read.ok()) << read.error;
    // The counts must match and index i is used on both sides below, so the reader must keep the
    // order of the books.
    ASSERT_EQ(read.balance.accounts.size(), books.size());
    EXPECT_TRUE(read.balance.skipped.empty());
    const std::vector<MappedAccount> accounts = MapTrialBalance(read.balance, mapper);
    for (std::size_t i = 0; i < books.size(); ++i) {
      SCOPED_TRACE(books[i].name);
      EXPECT_EQ(accounts[i].account.name, books[i].name);
      // The books hold whole cents: 123456 cents must read back as 1234.56.
      EXPECT_DOUBLE_EQ(accounts[i].account.amount, double(books[i].cents) / 100);
      EXPECT_EQ(accounts[i].cell, books[i].cell);
      EXPECT_FALSE(accounts[i].NeedsReview()) << accounts[i].proposal.confidence;
    }

    testing::RecordingHost host;
    Model built(host);
    const TrialBalanceBuild build = BuildTrialBalanceModel(built, read.balance, accounts, testing::SettingsOf(sample));
    // gtest builds the streamed message only when the check fails. So front() is called only when
    // the vector is not empty.
    EXPECT_TRUE(build.warnings.empty()) << build.warnings.front();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
    EXPECT_TRUE(build.dataEntryLeft);
    // The debits and credits must balance to within half a penny.
    EXPECT_NEAR(build.difference, 0, 0.005);

    // Only the opening/movement/closing layout carries opening balances. Every other layout skips
    // the cells that depend on the opening net debt.
    const bool openingKnown = layout == TbLayout::OpeningMovementClosing;
    for (int cell = 1; cell <= kCellCount; ++cell) {
      const CellDef& c = sample.cells[cell];
      if (OutsideTheBooks(c, cell) || (!openingKnown && FollowsOpeningNetDebt(cell))) continue;
      SCOPED_TRACE(std::string(c.TrimmedName()));
      const double want = c.Value, got = built.cells[cell].Value;
      // Money cells must match to the penny. Other cells use a relative tolerance of 1e-6 with a
      // floor of 1e-6: a want of 0.2 allows 1e-6, and a want of 5000 allows 0.005.
      if (c.Has(flags::Amount) || c.Has(flags::Funding)) {
        EXPECT_NEAR(got, want, 0.01);
      } else {
        EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want)));
      }
      // The displayed text must also match, so a figure that passes the tolerance but rounds
      // differently on screen still fails.
      EXPECT_EQ(CellText(built.cells, cell, false), CellText(sample.cells, cell, false));
    }
    if (!openingKnown) {
      // Without opening balances the opening net debt is the closing one, and the model says so.
      EXPECT_NEAR(built.cells[kNetDebtOpening].Value, sample.cells[kNetDebtClosing].Value, 0.01);
      // The opening net debt is expected as the third derived entry, so the order in which the
      // build records derivations matters here.
      ASSERT_GE(build.derived.size(), 3u);
      EXPECT_EQ(build.derived[2].cell, kNetDebtOpening);
      EXPECT_NE(build.derived[2].how.find("no opening balances"), std::string::npos);
    }
  }
}

// Propose takes the account's name, a class taken from its code or type, and its signed amount. A
// name alone may settle the field but not the confidence. "Stock" goes to opening equity without
// confidence, but with a stock code's class it goes to finished goods with confidence. A credit on
// "Corporation tax" keeps the tax field but loses the confidence, until a Current Liability type
// moves it to the liabilities field.
TEST_F(TrialBalanceRoundTripTest, TheChartsClassesAndTheBalancesSideSettleWhatTheNameLeavesOpen) {
  const AccountMapper mapper(advisor_, host_model_.cells);
  const struct {
    const char* name;
    AccountClass cls;
    double amount;
    int cell;
    bool sure;
  } cases[] = {
      {"Trade debtors", AccountClass::Unknown, 100, kDebtors, true},
      {"Stock", AccountClass::Unknown, 100, kEquityOpening, false},  // shares, to an American
      {"Stock", ClassOfCode("1001"), 100, kFinishedGoods, true},
      {"Wages control", AccountClass::Unknown, -100, kFixedExpenses, false},
      {"Wages control", ClassOfCode("2210"), -100, kOtherCreditors, true},
      {"Corporation tax", AccountClass::Unknown, 100, kTax, true},
      {"Corporation tax", AccountClass::Unknown, -100, kTax, false},  // a credit: the liability?
      {"Corporation tax", ClassOfType("Current Liability"), -100, kSundryCurrentLiabilities, true},
      {"Share capital", AccountClass::Unknown, -100, kEquityOpening, false},
      {"Share capital", ClassOfCode("3000"), -100, kEquityOpening, true},
      {"Capital introduced", AccountClass::Unknown, -100, kEquityAdjustment, true},
      {"Bank current account", AccountClass::Unknown, 100, kNetDebtOpening, false},
      {"Bank current account", ClassOfType("Bank"), 100, kNetDebtOpening, true},
      {"Xyzzy plugh", AccountClass::Unknown, 100, -1, false},
      {"Flour and ingredients", ClassOfCode("5000"), 100, kVariableCOGS, false},  // the class's usual field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AccountProposal p = mapper.Propose(c.name, c.cls, c.amount);
    EXPECT_EQ(p.cell, c.cell);
    EXPECT_EQ(p.confidence >= kHighConfidence, c.sure) << p.confidence;
    // Where a field is proposed, it also heads the candidate list, so the list shown to a person
    // leads with the proposal.
    if (c.cell >= 0) {
      ASSERT_FALSE(p.candidates.empty());
      EXPECT_EQ(p.candidates.front(), c.cell);
    }
  }
  // Suspense, memo and misposting names are flagged noField with no cell, as accounts that belong
  // in no field.
  for (const char* name : {"Suspense", "Suspense account", "Memo: bank guarantee", "Mispostings"}) {
    const AccountProposal p = mapper.Propose(name, AccountClass::Unknown, 10);
    EXPECT_TRUE(p.noField) << name;
    EXPECT_EQ(p.cell, -1);
  }
}

// Only sample files ending in ".FIN" (matched case-sensitively) become round-trip cases.
std::vector<std::string> SampleModels() {
  std::vector<std::string> models;
  for (std::string_view name : kSampleFiles) {
    if (name.ends_with(".FIN")) models.emplace_back(name);
  }
  return models;
}

// Each instance is named by the file name up to its first dot, so "DEMO1.FIN" runs as
// Samples/…/DEMO1.
INSTANTIATE_TEST_SUITE_P(Samples, TrialBalanceRoundTripTest, ::testing::ValuesIn(SampleModels()),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

}  // namespace
}  // namespace keldray
