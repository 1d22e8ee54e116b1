/*
 * Builds a model from a trial balance. MapTrialBalance proposes a field for each account, and a
 * saved AccountMap overrides those proposals. MapOf turns the choices back into a map.
 * BuildTrialBalanceModel clears the model and enters the settings and each field's total while
 * display is held. It explains how the opening figures were derived, and warns about an imbalance,
 * accounts with no field and unread rows. It then leaves Data Entry Mode. Finally, Check compares
 * the model's profit, closing equity and closing net debt with figures worked out from the
 * accounts themselves.
 */
#include "files/trial_balance_build.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "files/model_document.h"
#include "model/model.h"

namespace keldray {

namespace {

// Half a penny: below it, two money figures are the same.
constexpr double kPenny = 0.005;

// "1,234.50", "-40.00".
std::string Money(double value) {
  char digits[64];
  // The minus sign is added after the commas, so the grouping sees digits only.
  std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
  std::string text = digits;
  // Commas go in every three digits, moving left from the point. For example, "1234567.50" has its
  // point at 7, which gives commas at 4 and then 1: "1,234,567.50".
  for (int at = static_cast<int>(text.find('.')) - 3; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), ",");
  return (value < 0 ? "-" : "") + text;
}

std::string Name(const Model& m, int cell) { return std::string(m.cells[cell].TrimmedName()); }

void Enter(Model& m, int cell, double value) {
  // A cell that already holds the value is not committed again.
  if (m.cells[cell].Value == value) return;
  m.cells[cell].Value = value;
  m.CommitEntry(cell);
}

// The package's type names the class first. Account codes are used only when that type is missing
// or unknown and the whole chart is numbered plainly.
AccountClass ClassOf(const TrialBalanceAccount& account, bool chartIsPlain) {
  if (!account.type.empty()) {
    if (const AccountClass cls = ClassOfType(account.type); cls != AccountClass::Unknown) return cls;
  }
  return chartIsPlain ? ClassOfCode(account.code) : AccountClass::Unknown;
}

// The profit and loss fields: what the period earned, before dividends and transfers.
bool IsProfitField(int cell) {
  switch (cell) {
    case kRevenue:
    case kVariableCOGS:
    case kFixedCOGS:
    case kVariableExpenses:
    case kFixedExpenses:
    case kSundryIncome:
    case kInterest:
    case kTax:
    case kExtraordinaryItems:
      return true;
    default:
      return false;
  }
}

struct Expected {
  double profit = 0;     // for the period, after tax and extraordinary items
  double equity = 0;     // closing
  double netDebt = 0;    // closing: the net debt accounts and whatever did not balance
};

// Each figure more than half a penny away from its expected value gives a warning, both in the
// build and to the person.
void Check(Model& m, TrialBalanceBuild& build, const Expected& expected) {
  const struct {
    const char* what;
    double want;
    int cell;
  } checks[] = {{"profit for the period", expected.profit, kNetIncome},
                {"closing equity", expected.equity, kEquityClosing},
                {"closing net debt", expected.netDebt, kNetDebtClosing}};
  for (const auto& c : checks) {
    const double got = m.cells[c.cell].Value;
    if (std::fabs(got - c.want) < kPenny) continue;
    const std::string text = "The model's " + Name(m, c.cell) + " is " + Money(got) + ", not the trial balance's " +
                             c.what + " of " + Money(c.want) + ".";
    build.warnings.push_back(text);
    m.Warn(text);
  }
}

}  // namespace

std::vector<MappedAccount> MapTrialBalance(const TrialBalance& tb, const AccountMapper& mapper, const AccountMap* map) {
  std::vector<std::string> codes;
  codes.reserve(tb.accounts.size());
  for (const TrialBalanceAccount& a : tb.accounts) codes.push_back(a.code);
  // Whether the chart is plain is decided once for all the codes, so every account is classed
  // under the same rule.
  const bool chartIsPlain = ChartNumberingIsPlain(codes);

  std::vector<MappedAccount> mapped;
  mapped.reserve(tb.accounts.size());
  for (const TrialBalanceAccount& a : tb.accounts) {
    MappedAccount m;
    m.account = a;
    m.proposal = mapper.Propose(a.name, ClassOf(a, chartIsPlain), a.amount);
    m.cell = m.proposal.cell;
    // A remembered field for the code and name replaces the proposal and counts as confirmed.
    // Without a map, only the proposals stand.
    if (const std::optional<int> known = map ? map->Find(a.code, a.name) : std::nullopt) {
      m.cell = *known;
      m.confirmed = true;
    }
    mapped.push_back(std::move(m));
  }
  return mapped;
}

AccountMap MapOf(const std::vector<MappedAccount>& accounts) {
  AccountMap map;
  for (const MappedAccount& a : accounts) map.Set(a.account.code, a.account.name, a.cell);
  return map;
}

double FieldTotal(const std::vector<MappedAccount>& accounts, int cell) {
  double total = 0;
  for (const MappedAccount& a : accounts) {
    if (a.cell == cell) total += a.account.amount;
  }
  // The sum is in debits-positive terms and is turned to the field's own sign by FieldSide.
  return total * FieldSide(cell);
}

TrialBalanceBuild BuildTrialBalanceModel(Model& m, const TrialBalance& tb, const std::vector<MappedAccount>& accounts,
                                         const TrialBalanceSettings& settings) {
  TrialBalanceBuild build;
  build.debit = tb.DebitTotal();
  build.credit = tb.CreditTotal();
  // The difference is positive when the debits exceed the credits.
  build.difference = build.debit - build.credit;
  Expected expected;
  double netDebtAccounts = 0, netDebtOpening = 0;
  std::vector<std::string> unmappedNames;
  for (const MappedAccount& a : accounts) {
    // Accounts with no field only add to the unmapped balance. Only those with a balance other
    // than zero are named in the warning.
    if (a.cell < 0) {
      build.unmapped += a.account.amount;
      if (a.account.amount != 0) unmappedNames.push_back(a.account.name);
      continue;
    }
    const double figure = a.account.amount * FieldSide(a.cell);
    // Income is a credit, which is negative here, so the sign is reversed: a credit of 500 adds
    // 500 to the profit.
    if (IsProfitField(a.cell)) expected.profit += -a.account.amount;
    if (a.cell == kNetDebtOpening) {
      netDebtAccounts += figure;
      netDebtOpening += -a.account.opening.value_or(0);
    }
  }

  ClearModel(m);
  if (!settings.title.empty()) {
    m.ModelTitle = settings.title;
    UpdateModelCaption(m);
  }
  {
    Model::DisplayHold hold(m);
    // The time period is applied only when the settings differ from the cleared model.
    if (settings.period.periodsPerYear != m.cells[kPeriodsPerYear].Value ||
        settings.period.length != m.cells[kTimePeriod].Value) {
      ApplyTimePeriod(m, settings.period);
    }
    Enter(m, kNumberOfShares, settings.numberOfShares);
    Enter(m, kPriceEarningsRatio, settings.priceEarnings);
    for (const int cell : AccountFields()) {
      // Net Debt Opening is left until the closing net debt can be read.
      if (cell != kNetDebtOpening) Enter(m, cell, FieldTotal(accounts, cell));
    }
    // Closing net debt does not depend on the opening in Data Entry Mode: it is what funds the
    // net assets beyond equity and other funding, the accounts' difference included.
    const double closing = m.cells[kNetDebtClosing].Value;
    const bool openingGiven = tb.columns.opening >= 0;
    Enter(m, kNetDebtOpening, openingGiven ? netDebtOpening : closing);
    // For example, net debt accounts of 1000, a difference of 10 and 30 unmapped give 980.
    expected.netDebt = netDebtAccounts + build.difference - build.unmapped;
    expected.equity = FieldTotal(accounts, kEquityOpening) + FieldTotal(accounts, kEquityAdjustment) +
                      expected.profit - FieldTotal(accounts, kDividends) - FieldTotal(accounts, kReserveTransfers);

    const double equityChange = FieldTotal(accounts, kEquityAdjustment);
    const double retained = m.cells[kRetainedIncome].Value;
    build.derived.push_back(
        {kEquityOpening, m.cells[kEquityOpening].Value,
         "the equity accounts' balances brought forward: closing equity " + Money(expected.equity) +
             " less the period's retained income " + Money(retained) +
             (equityChange != 0 ? " and capital changes " + Money(equityChange) : std::string())});
    const double fundingChange = FieldTotal(accounts, kOtherFundingAdjustment);
    // The closing figure is rebuilt as the opening figure plus the period's change, so the text
    // adds up to the derived opening.
    build.derived.push_back({kOtherFundingOpening, m.cells[kOtherFundingOpening].Value,
                             "closing other funding " + Money(m.cells[kOtherFundingOpening].Value + fundingChange) +
                                 " less the period's change " + Money(fundingChange)});
    build.derived.push_back(
        {kNetDebtOpening, m.cells[kNetDebtOpening].Value,
         openingGiven ? "the net debt accounts' opening balances in the file"
                      : "the file gives no opening balances: taken as the closing net debt " + Money(closing) +
                            " (no movement in the period)"});
    std::string closingHow = "the net debt accounts' balances " + Money(netDebtAccounts);
    if (std::fabs(build.difference) >= kPenny) closingHow += ", with the trial balance's difference " + Money(build.difference);
    if (std::fabs(build.unmapped) >= kPenny) closingHow += ", less the accounts in no field " + Money(build.unmapped);
    build.derived.push_back({kNetDebtClosing, closing, closingHow});
  }

  // The imbalance warning is given after the hold ends, so the figures it stands beside are
  // already shown.
  if (std::fabs(build.difference) >= kPenny) {
    const std::string text = "The trial balance does not balance: the " +
                             std::string(build.difference > 0 ? "debits exceed the credits" : "credits exceed the debits") +
                             " by " + Money(std::fabs(build.difference)) + ". The difference is in Net Debt Closing.";
    build.warnings.push_back(text);
    m.Warn(text);
  }
  if (!unmappedNames.empty()) {
    std::string names;
    // At most five names are listed. Seven accounts read as five names and "and 2 more".
    for (std::size_t i = 0; i < unmappedNames.size() && i < 5; ++i) names += (i ? ", " : "") + unmappedNames[i];
    if (unmappedNames.size() > 5) names += " and " + std::to_string(unmappedNames.size() - 5) + " more";
    const std::string text = std::to_string(unmappedNames.size()) + " account" +
                             (unmappedNames.size() == 1 ? " belongs" : "s belong") + " to no field (" + names + (unmappedNames.size() == 1 ? "): its balance of " : "): their balance of ") + Money(build.unmapped) +
                             " (debits positive) is left out, and Net Debt Closing takes its place.";
    build.warnings.push_back(text);
    m.Warn(text);
  }
  if (!tb.skipped.empty()) {
    std::string text = std::to_string(tb.skipped.size()) + " row" + (tb.skipped.size() == 1 ? "" : "s") +
                       " could not be read as accounts and are left out:";
    // The count covers every skipped row, but only the first five reasons are listed.
    for (std::size_t i = 0; i < tb.skipped.size() && i < 5; ++i) text += "\n" + tb.skipped[i].why;
    build.warnings.push_back(text);
    m.Warn(text);
  }

  // The checks run after Data Entry Mode has been left, so they test the figures the model then
  // holds.
  build.dataEntryLeft = m.LeaveDataEntryMode(true);
  Check(m, build, expected);
  m.ModelChanged = true;
  return build;
}

}  // namespace keldray
