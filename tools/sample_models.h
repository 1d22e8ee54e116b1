#pragma once

// The sample models that ship with the program, as the accounts a person would type in.

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cells.h"

namespace keldray {

// One period's accounts as typed in Data Entry Mode, in the model's currency; a zero is not typed.
struct Accounts {
  double revenue = 0;
  double variableCogs = 0;
  double fixedCogs = 0;
  double variableExpenses = 0;
  double fixedExpenses = 0;
  double sundryIncome = 0;
  double debtors = 0;
  double rawMaterials = 0;
  double workInProgress = 0;
  double finishedGoods = 0;
  double sundryCurrentAssets = 0;
  double tradeCreditors = 0;
  double otherCreditors = 0;
  double sundryCurrentLiabilities = 0;
  double fixedAssets = 0;
  double investments = 0;
  double sundryNonCurrentAssets = 0;
  double sundryNonCurrentLiabilities = 0;
  double interest = 0;  // typed as an amount, so Interest % is worked out from it
  double tax = 0;       // likewise Tax %
  double extraordinaryItems = 0;
  double dividends = 0;
  double reserveTransfers = 0;
  double numberOfShares = 0;
  double priceEarningsRatio = 0;
  double netDebtOpening = 0;
  double equityOpening = 0;
  double otherFundingOpening = 0;
  double equityAdjustment = 0;
  double otherFundingAdjustment = 0;
};

// The cell each field is typed into, in typing order.
inline constexpr std::pair<double Accounts::*, int> kTypedAccounts[] = {
    {&Accounts::revenue, kRevenue},
    {&Accounts::variableCogs, kVariableCOGS},
    {&Accounts::fixedCogs, kFixedCOGS},
    {&Accounts::variableExpenses, kVariableExpenses},
    {&Accounts::fixedExpenses, kFixedExpenses},
    {&Accounts::sundryIncome, kSundryIncome},
    {&Accounts::debtors, kDebtors},
    {&Accounts::rawMaterials, kRawMaterials},
    {&Accounts::workInProgress, kWorkInProgress},
    {&Accounts::finishedGoods, kFinishedGoods},
    {&Accounts::sundryCurrentAssets, kSundryCurrentAssets},
    {&Accounts::tradeCreditors, kTradeCreditors},
    {&Accounts::otherCreditors, kOtherCreditors},
    {&Accounts::sundryCurrentLiabilities, kSundryCurrentLiabilities},
    {&Accounts::fixedAssets, kFixedAssets},
    {&Accounts::investments, kInvestments},
    {&Accounts::sundryNonCurrentAssets, kSundryNonCurrentAssets},
    {&Accounts::sundryNonCurrentLiabilities, kSundryNonCurrentLiabilities},
    {&Accounts::interest, kInterest},
    {&Accounts::tax, kTax},
    {&Accounts::extraordinaryItems, kExtraordinaryItems},
    {&Accounts::dividends, kDividends},
    {&Accounts::reserveTransfers, kReserveTransfers},
    {&Accounts::numberOfShares, kNumberOfShares},
    {&Accounts::priceEarningsRatio, kPriceEarningsRatio},
    {&Accounts::netDebtOpening, kNetDebtOpening},
    {&Accounts::equityOpening, kEquityOpening},
    {&Accounts::otherFundingOpening, kOtherFundingOpening},
    {&Accounts::equityAdjustment, kEquityAdjustment},
    {&Accounts::otherFundingAdjustment, kOtherFundingAdjustment},
};

struct CellEntry {
  int cell;
  double value;
};

struct SampleModel {
  std::string_view file;
  std::string_view title;
  std::string_view notes;  // lines end in CR LF, as the notes box writes them
  Accounts accounts;
  bool savedInDataEntryMode = false;
  bool inMonths = false;               // the period told as 12 Months rather than 365 Days
  std::vector<CellEntry> whatIf = {};  // typed after leaving Data Entry Mode
};

std::span<const SampleModel> SampleModels();

}  // namespace keldray
