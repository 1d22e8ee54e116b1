#pragma once

// A model from a trial balance whose accounts have their fields.
//
//   TrialBalance + AccountMapper (+ AccountMap) ─ MapTrialBalance: each account's field, from the
//        mapping file when it knows the account, else the advisor's proposal and its confidence
//   → the person confirms or changes fields (the review window; keldray-cli --accept-best)
//   → BuildTrialBalanceModel: a new model in Data Entry Mode, each field's total entered with
//     signs turned as the field expects (income and liabilities are credits); the opening funding
//     derived from the closing balances (DerivedFigure says how); Data Entry Mode left with its
//     check; then the model's profit, closing equity and closing net debt checked against the
//     trial balance's.

#include <string>
#include <vector>

#include "advisor/account_mapping.h"
#include "files/account_map.h"
#include "files/trial_balance.h"
#include "model/time_period.h"

namespace keldray {

class Model;

struct MappedAccount {
  TrialBalanceAccount account;
  AccountProposal proposal;
  int cell = -1;           // the field it goes in; -1 for none
  bool confirmed = false;  // by the mapping file or by a person

  bool NeedsReview() const { return !confirmed && !proposal.noField && proposal.confidence < kHighConfidence; }
};

// Each account with its field: from map when it knows the account (confirmed), else proposed.
// The class of an account comes from its type, or from its code where the chart's numbering is
// plain.
std::vector<MappedAccount> MapTrialBalance(const TrialBalance& tb, const AccountMapper& mapper,
                                           const AccountMap* map = nullptr);

// The accounts' fields as a mapping file keeps them.
AccountMap MapOf(const std::vector<MappedAccount>& accounts);

// A field's total: its accounts' balances with the field's sign.
double FieldTotal(const std::vector<MappedAccount>& accounts, int cell);

// What a trial balance does not say.
struct TrialBalanceSettings {
  TimePeriodChoice period{365, 365};
  double numberOfShares = 1;
  double priceEarnings = 0;
  std::string title;  // the model's title; empty keeps "Model1"
};

struct DerivedFigure {
  int cell = 0;
  double value = 0;
  std::string how;
};

struct TrialBalanceBuild {
  double debit = 0, credit = 0;  // the trial balance's totals, credit positive
  double difference = 0;         // debit - credit
  double unmapped = 0;           // the balance (debits positive) of the accounts in no field
  std::vector<DerivedFigure> derived;
  std::vector<std::string> warnings;  // each also shown to the person through the host
  bool dataEntryLeft = false;         // the model passed the check and is out of Data Entry Mode
};

// Replaces the model with the trial balance's (the caller has asked the save question). Never
// refuses: a trial balance that does not balance, or accounts in no field, are built with a warning
// that says where their difference went.
TrialBalanceBuild BuildTrialBalanceModel(Model& model, const TrialBalance& tb,
                                         const std::vector<MappedAccount>& accounts,
                                         const TrialBalanceSettings& settings);

}  // namespace keldray
