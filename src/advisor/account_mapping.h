#pragma once

// From a trial balance account to the field its balance goes in, by the advisor's ranked search.
//
//   name ─ RankedVocabulary::Search (ranked_search.h): fields best first, with scores
//        → the fields an account can feed (AccountFields): a closing funding figure counts for
//          its funding (Net Debt Closing as net debt), calculated fields drop out
//        → the account's class, where the file makes it plain (a four-digit chart's ranges, a
//          type column): only the fields of that class stay
//        → confidence from the margin between the first field and the next, the share of the
//          name's words the vocabulary knows, and whether the balance is on the field's side
//
// Suspense, memo and mispostings accounts belong to no field, and are said to.

#include <string>
#include <string_view>
#include <vector>

#include "advisor/advisor.h"
#include "advisor/ranked_search.h"

namespace keldray {

// A proposal at or above this needs nobody to confirm it.
inline constexpr double kHighConfidence = 0.6;

// The fields an account's balance can go in, in the order a person reads them (profit and loss,
// balance sheet, funding).
const std::vector<int>& AccountFields();
// 1 for a field whose accounts are debits (assets, costs), -1 for credits (income, liabilities,
// funding), 0 for a cell no account goes in. A field's figure is its accounts' balances (debits
// positive) times its side.
int FieldSide(int cell);

// What the chart's numbering or the account's type says the account is.
enum class AccountClass { Unknown, FixedAsset, Asset, CurrentAsset, Liability, Equity, Income, CostOfSales, Expense };

// The class of a code in a chart numbered in thousands (0xxx fixed assets, 1xxx assets, 2xxx
// liabilities, 3xxx capital, 4xxx sales, 5xxx direct costs, 6xxx-8xxx overheads); Unknown for
// anything else.
AccountClass ClassOfCode(std::string_view code);
// True when every code is four digits and they spread over at least three thousands: a chart
// whose numbering says the class.
bool ChartNumberingIsPlain(const std::vector<std::string>& codes);
// The class of a package's account type ("Current Asset", "Direct Costs", "Bank").
AccountClass ClassOfType(std::string_view type);

struct AccountProposal {
  int cell = -1;           // the field; -1 for none
  double confidence = 0;   // 0 to 1
  bool noField = false;    // a suspense or memo account: it belongs to no field, knowingly
  std::vector<int> candidates;  // the advisor's fields for it, best first (the proposal first)
};

class AccountMapper {
 public:
  // The advisor's vocabulary, as read from the profile.
  AccountMapper(const DataEntryAdvisor& advisor, const CellTable& cells);

  // amount: the balance, debits positive, to weigh a balance on the wrong side.
  AccountProposal Propose(std::string_view name, AccountClass cls, double amount) const;

 private:
  RankedVocabulary ranked_;
};

}  // namespace keldray
