#include "advisor/account_mapping.h"

#include <algorithm>
#include <cctype>

#include "model/cells.h"

namespace keldray {

namespace {

// An equity name's score for the opening, as a share of its score for the adjustment, from which
// the opening is taken instead ("Share capital": 0.83; "Capital introduced": 0.55).
constexpr double kOpeningShare = 0.75;

struct FieldSideEntry {
  int cell;
  int side;
};

// Profit and loss, balance sheet, then funding. Net debt is a credit: an overdraft or a loan; cash
// at the bank is a debit and makes it smaller.
constexpr FieldSideEntry kFields[] = {
    {kRevenue, -1},          {kVariableCOGS, 1},
    {kFixedCOGS, 1},         {kVariableExpenses, 1},
    {kFixedExpenses, 1},     {kSundryIncome, -1},
    {kInterest, 1},          {kTax, 1},
    {kExtraordinaryItems, -1}, {kDividends, 1},
    {kReserveTransfers, 1},  {kFixedAssets, 1},
    {kInvestments, 1},       {kSundryNonCurrentAssets, 1},
    {kDebtors, 1},           {kRawMaterials, 1},
    {kWorkInProgress, 1},    {kFinishedGoods, 1},
    {kSundryCurrentAssets, 1}, {kTradeCreditors, -1},
    {kOtherCreditors, -1},   {kSundryCurrentLiabilities, -1},
    {kSundryNonCurrentLiabilities, -1}, {kNetDebtOpening, -1},
    {kEquityOpening, -1},    {kEquityAdjustment, -1},
    {kOtherFundingOpening, -1}, {kOtherFundingAdjustment, -1},
};

// A trial balance holds the funding's closing balances: the advisor's closing fields are its
// funding fields here.
int AccountFieldOf(int cell) {
  switch (cell) {
    case kNetDebtClosing:
      return kNetDebtOpening;
    case kOtherFundingClosing:
      return kOtherFundingOpening;
    case kEquityClosing:
      return kEquityOpening;
    default:
      return FieldSide(cell) != 0 ? cell : -1;
  }
}

bool InClass(int cell, AccountClass cls) {
  const auto in = [cell](std::initializer_list<int> cells) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
  };
  switch (cls) {
    case AccountClass::Unknown:
      return true;
    case AccountClass::FixedAsset:
      return in({kFixedAssets, kInvestments, kSundryNonCurrentAssets});
    case AccountClass::CurrentAsset:
      return in({kDebtors, kRawMaterials, kWorkInProgress, kFinishedGoods, kSundryCurrentAssets, kNetDebtOpening,
                 kInvestments});
    case AccountClass::Asset:
      return in({kFixedAssets, kInvestments, kSundryNonCurrentAssets, kDebtors, kRawMaterials, kWorkInProgress,
                 kFinishedGoods, kSundryCurrentAssets, kNetDebtOpening});
    case AccountClass::Liability:
      return in({kTradeCreditors, kOtherCreditors, kSundryCurrentLiabilities, kSundryNonCurrentLiabilities,
                 kNetDebtOpening, kOtherFundingOpening, kOtherFundingAdjustment});
    case AccountClass::Equity:
      return in({kEquityOpening, kEquityAdjustment, kDividends, kReserveTransfers});
    case AccountClass::Income:
      return in({kRevenue, kSundryIncome, kExtraordinaryItems});
    case AccountClass::CostOfSales:
      return in({kVariableCOGS, kFixedCOGS});
    case AccountClass::Expense:
      return in({kVariableCOGS, kFixedCOGS, kVariableExpenses, kFixedExpenses, kSundryIncome, kInterest, kTax,
                 kExtraordinaryItems, kDividends, kReserveTransfers});
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

bool HasWord(const std::string& lower, std::string_view word) {
  for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
    const bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
    if (startOk) return true;
  }
  return false;
}

// Accounts kept for the books' own working, whose balances are nobody's field.
bool IsNoFieldName(std::string_view name) {
  const std::string lower = Lower(name);
  return HasWord(lower, "suspense") || HasWord(lower, "memo") || HasWord(lower, "misposting");
}

// The confidence of a field known from the account's class alone.
constexpr double kClassGuess = 0.3;

int UsualField(AccountClass cls) {
  switch (cls) {
    case AccountClass::Unknown:
      return -1;
    case AccountClass::FixedAsset:
      return kFixedAssets;
    case AccountClass::Asset:
    case AccountClass::CurrentAsset:
      return kSundryCurrentAssets;
    case AccountClass::Liability:
      return kOtherCreditors;
    case AccountClass::Equity:
      return kEquityOpening;
    case AccountClass::Income:
      return kRevenue;
    case AccountClass::CostOfSales:
      return kVariableCOGS;
    case AccountClass::Expense:
      return kFixedExpenses;
  }
  return -1;
}

// Cash at the bank or an overdraft; capital put in or taken out; a gain or a loss.
bool TakesEitherSide(int cell) {
  return cell == kNetDebtOpening || cell == kEquityAdjustment || cell == kOtherFundingAdjustment ||
         cell == kExtraordinaryItems || cell == kReserveTransfers;
}

}  // namespace

const std::vector<int>& AccountFields() {
  static const std::vector<int> fields = [] {
    std::vector<int> cells;
    for (const FieldSideEntry& f : kFields) cells.push_back(f.cell);
    return cells;
  }();
  return fields;
}

int FieldSide(int cell) {
  for (const FieldSideEntry& f : kFields) {
    if (f.cell == cell) return f.side;
  }
  return 0;
}

AccountClass ClassOfCode(std::string_view code) {
  if (code.size() != 4 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return AccountClass::Unknown;
  }
  switch (code[0]) {
    case '0':
      return AccountClass::FixedAsset;
    case '1':
      return AccountClass::Asset;
    case '2':
      return AccountClass::Liability;
    case '3':
      return AccountClass::Equity;
    case '4':
      return AccountClass::Income;
    case '5':
      return AccountClass::CostOfSales;
    case '6':
    case '7':
    case '8':
      return AccountClass::Expense;
    default:
      return AccountClass::Unknown;
  }
}

bool ChartNumberingIsPlain(const std::vector<std::string>& codes) {
  bool seen[10] = {};
  int thousands = 0;
  for (const std::string& code : codes) {
    if (code.empty()) continue;
    if (ClassOfCode(code) == AccountClass::Unknown && !(code.size() == 4 && code[0] == '9')) return false;
    const int digit = code[0] - '0';
    if (!seen[digit]) ++thousands;
    seen[digit] = true;
  }
  return thousands >= 3;
}

AccountClass ClassOfType(std::string_view type) {
  const std::string t = Lower(type);
  if (t.empty()) return AccountClass::Unknown;
  const auto has = [&t](std::string_view word) { return HasWord(t, word); };
  if (has("fixed asset") || has("non-current asset") || has("noncurrent asset")) return AccountClass::FixedAsset;
  if (has("current asset") || has("bank") || has("inventory") || has("receivable") || has("prepayment")) {
    return AccountClass::CurrentAsset;
  }
  if (has("asset")) return AccountClass::Asset;
  if (has("liabilit") || has("payable") || has("credit card")) return AccountClass::Liability;
  if (has("equity") || has("capital")) return AccountClass::Equity;
  if (has("direct cost") || has("cost of sales") || has("cost of goods")) return AccountClass::CostOfSales;
  if (has("revenue") || has("income") || has("sales")) return AccountClass::Income;
  if (has("expense") || has("overhead") || has("depreciation")) return AccountClass::Expense;
  return AccountClass::Unknown;
}

AccountMapper::AccountMapper(const DataEntryAdvisor& advisor, const CellTable& cells) {
  ranked_.Build(advisor.KeywordList(), advisor.SynonymList(), cells);
}

AccountProposal AccountMapper::Propose(std::string_view name, AccountClass cls, double amount) const {
  AccountProposal proposal;
  if (IsNoFieldName(name)) {
    proposal.noField = true;
    proposal.confidence = 1;
    return proposal;
  }
  const RankedResult search = ranked_.Search(name);
  // The account fields, each once at its best score; those of the account's class first.
  struct Scored {
    int cell;
    double score;
  };
  std::vector<Scored> all, inClass;
  for (const FieldMatch& field : search.fields) {
    const int cell = AccountFieldOf(field.cell);
    if (cell < 0) continue;
    if (std::any_of(all.begin(), all.end(), [cell](const Scored& s) { return s.cell == cell; })) continue;
    all.push_back({cell, field.score});
    if (InClass(cell, cls)) inClass.push_back({cell, field.score});
  }
  const bool classFits = !inClass.empty();
  std::vector<Scored>& ranked = classFits ? inClass : all;
  if (ranked.empty()) {
    // Words nobody foresaw ("Flour and ingredients") in a class the chart makes plain: the class's
    // usual field, as a guess for a person to look at.
    if (const int usual = UsualField(cls); usual > 0) {
      proposal.cell = usual;
      proposal.candidates.push_back(usual);
      proposal.confidence = kClassGuess;
    }
    return proposal;
  }
  // A trial balance's equity accounts hold what was brought forward; only names that the advisor
  // gives to the adjustment far before the opening (capital introduced) are the period's change.
  if (ranked[0].cell == kEquityAdjustment) {
    const auto opening = std::find_if(ranked.begin(), ranked.end(),
                                      [](const Scored& s) { return s.cell == kEquityOpening; });
    if (opening != ranked.end() && opening->score >= kOpeningShare * ranked[0].score) {
      std::rotate(ranked.begin(), opening, opening + 1);
    }
  }
  for (const Scored& s : ranked) proposal.candidates.push_back(s.cell);
  for (const Scored& s : all) {
    if (std::find(proposal.candidates.begin(), proposal.candidates.end(), s.cell) == proposal.candidates.end()) {
      proposal.candidates.push_back(s.cell);
    }
  }
  proposal.cell = ranked[0].cell;

  const double first = std::max(ranked[0].score, ranked.size() > 1 ? ranked[1].score : 0.0);
  const double second = ranked.size() > 1 ? std::min(ranked[0].score, ranked[1].score) : 0.0;
  const double margin = first > 0 ? (first - second) / first : 0;
  const double known = search.words.empty()
                           ? 0
                           : double(search.words.size() - search.ignored.size()) / double(search.words.size());
  double confidence = known * (0.5 + 0.5 * margin);
  if (cls != AccountClass::Unknown) confidence = classFits ? std::min(1.0, confidence + 0.15) : confidence * 0.5;
  // A balance on the other side from its field's (a credit in an expense) makes the guess less
  // sure, except in the fields that take either side as a matter of course.
  if (!TakesEitherSide(proposal.cell) && amount * FieldSide(proposal.cell) < 0) confidence *= 0.8;
  proposal.confidence = confidence;
  return proposal;
}

}  // namespace keldray
