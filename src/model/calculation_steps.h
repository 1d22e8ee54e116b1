/*
 * Holds the two fixed sequences of cell assignments that every calculation store runs. The normal
 * pass turns drivers (percentages, day counts, per-share figures) into amounts, ratios and the
 * funding balance; the entry-mode pass runs the other way and derives those drivers from entered
 * amounts. Each pass is one chain of Set calls joined by &&, so the first Set that returns false
 * skips every later step, and the pass returns false. Steps read inputs or cells stored by earlier
 * steps, so their order is part of the arithmetic. Each Set also counts one step, so a step's
 * position is the status number reported when it fails.
 */
#pragma once

// The steps of the two calculation passes, as templates over a store: the cell table, the target
// solver's own array, lanes of several trials, or the formulas of an exported workbook. Any store
// has operator[](cell) for a value and Set(cell, value), which returns false to end the pass.
// Guard(divisor, quotient) is found for the store's value type, so every store reads the same steps.

#include "model/calculation.h"
#include "model/cells.h"

namespace keldray {

// Annualises a per-period figure: asset turnover and business value are scaled by 365 / Days, so a
// 91.25-day period multiplies them by 4.
inline constexpr double kDaysPerYear = 365;
// 100 for a percentage times 365 days: a per-period ratio times 36500 / Days is a yearly
// percentage. A return of 0.05 of net assets over 73 days gives 0.05 x 36500 / 73 = 25 %.
inline constexpr double kAnnualPercent = 36500;  // ratio per period -> annual percentage

// Always inlined, with the stores' members: each pass is generated whole for its store and its
// vectors (for quads inside the code built with AVX2).
template <class Store>
[[gnu::always_inline]] inline bool NormalSteps(Store& v) {
  // Steps count from 1 in this order, so TotalFundingAdjustment is step 1 and Debtors is step 10.
  // Divisions by Revenue, NetAssets or EquityOpening go through Guard, but divisions by Days do
  // not. With Days at 0 and earlier steps finite, Debtors is infinite or NaN, and the pass ends
  // with status 10. Base revenue 1,000 with volume +10 % gives VolumeRevenue 1,100, then price +5
  // % gives Revenue 1,155. In the circle, Temporary 1 = 2,000, Temporary 2 = 500 and Temporary 3 =
  // 0.1 give retained income (500 - 200) / 0.9 = 333.33 and closing net debt 1,666.67.
  return v.Set(kTotalFundingAdjustment, v[kOtherFundingAdjustment] + v[kEquityAdjustment]) &&
         v.Set(kNonCurrentAssetsLiabilities,
               v[kInvestments] + v[kFixedAssets] + v[kSundryNonCurrentAssets] - v[kSundryNonCurrentLiabilities]) &&
         v.Set(kVolumeRevenue, (v[kRevenueVolumeIncreasePct] + 100) * v[kBaseRevenue] / 100) &&
         v.Set(kRevenue, (v[kRevenuePriceIncreasePct] + 100) * v[kVolumeRevenue] / 100) &&
         v.Set(kVariableCOGS, v[kVariableCOGSPct] * v[kRevenue] / 100) &&
         v.Set(kCostOfGoodsServices, v[kFixedCOGS] + v[kVariableCOGS]) &&
         v.Set(kOtherFundingClosing, v[kOtherFundingOpening] + v[kOtherFundingAdjustment]) &&
         v.Set(kContributionPct, Guard(v[kRevenue], (v[kRevenue] - v[kVariableCOGS]) / v[kRevenue] * 100)) &&
         v.Set(kDividends, v[kDividendPerShare] * v[kNumberOfShares]) &&
         v.Set(kDebtors, v[kDebtorsDays] * v[kRevenue] / v[kDays]) &&
         v.Set(kVariableExpenses, v[kVariableExpensesPct] * v[kRevenue] / 100) &&
         v.Set(kOtherCreditors, (v[kFixedExpenses] + v[kVariableExpenses]) * v[kOtherCreditorsPct] / 100) &&
         v.Set(kExpenses, v[kFixedExpenses] + v[kVariableExpenses] - v[kSundryIncome]) &&
         v.Set(kGrossProfit, v[kRevenue] - v[kCostOfGoodsServices]) &&
         v.Set(kGrossProfitPct, Guard(v[kRevenue], v[kGrossProfit] / v[kRevenue] * 100)) &&
         v.Set(kEarningsBeforeInterestTax, v[kGrossProfit] - v[kExpenses]) &&
         v.Set(kProfitabilityPct, Guard(v[kRevenue], v[kEarningsBeforeInterestTax] / v[kRevenue] * 100)) &&
         v.Set(kFinishedGoods, v[kFinishedGoodsDays] * v[kCostOfGoodsServices] / v[kDays]) &&
         v.Set(kRawMaterials, v[kRawMaterialsDays] * v[kVariableCOGS] / v[kDays]) &&
         v.Set(kWorkInProgress, v[kWorkInProgressDays] * v[kCostOfGoodsServices] / v[kDays]) &&
         v.Set(kInventoryDays, v[kWorkInProgressDays] + v[kRawMaterialsDays] + v[kFinishedGoodsDays]) &&
         v.Set(kCurrentAssets,
               v[kRawMaterials] + v[kDebtors] + v[kWorkInProgress] + v[kFinishedGoods] + v[kSundryCurrentAssets]) &&
         v.Set(kTradeCreditors, v[kTradeCreditorsDays] * v[kCostOfGoodsServices] / v[kDays]) &&
         v.Set(kCurrentLiabilities, v[kOtherCreditors] + v[kTradeCreditors] + v[kSundryCurrentLiabilities]) &&
         v.Set(kWorkingCapital, v[kCurrentAssets] - v[kCurrentLiabilities]) &&
         v.Set(kWorkingCapitalToRevenueRatio, Guard(v[kRevenue], v[kWorkingCapital] / v[kRevenue])) &&
         v.Set(kNetAssets, v[kNonCurrentAssetsLiabilities] + v[kWorkingCapital]) &&
         v.Set(kReturnOnCapitalEmployedPct,
               Guard(v[kNetAssets], v[kEarningsBeforeInterestTax] / v[kNetAssets] * kAnnualPercent / v[kDays])) &&
         v.Set(kTotalFundingOpening, v[kEquityOpening] + v[kNetDebtOpening] + v[kOtherFundingOpening]) &&
         // Steps 30-35 solve the interest / net debt circle in closed form (see RetainedIncome below).
         v.Set(kTemporary1, v[kNetAssets] - v[kEquityOpening] - v[kEquityAdjustment] - v[kOtherFundingClosing]) &&
         v.Set(kTemporary2,
               (v[kEarningsBeforeInterestTax] - v[kInterestPct] * v[kDays] * v[kNetDebtOpening] / kAverageDebt) *
                       (1 - v[kTaxPct] / 100) +
                   v[kExtraordinaryItems] - v[kDividends] - v[kReserveTransfers]) &&
         v.Set(kTemporary3, v[kInterestPct] * v[kDays] / kAverageDebt * (1 - v[kTaxPct] / 100)) &&
         // Retained income = (EBIT - interest on average debt) x (1 - tax) + extraordinary - dividends
         // - transfers, with closing debt = Temporary 1 - retained income; solved for retained income.
         v.Set(kRetainedIncome,
               Guard(1 - v[kTemporary3], (v[kTemporary2] - v[kTemporary1] * v[kTemporary3]) / (1 - v[kTemporary3]))) &&
         v.Set(kEquityMovement, v[kRetainedIncome]) && v.Set(kNetDebtClosing, v[kTemporary1] - v[kRetainedIncome]) &&
         v.Set(kEquityClosing, v[kEquityOpening] + v[kEquityAdjustment] + v[kEquityMovement]) &&
         v.Set(kInterest, (v[kNetDebtClosing] + v[kNetDebtOpening]) * v[kInterestPct] * v[kDays] / kAverageDebt) &&
         v.Set(kTax, (v[kEarningsBeforeInterestTax] - v[kInterest]) * v[kTaxPct] / 100) &&
         v.Set(kNetProfitAfterTax, v[kEarningsBeforeInterestTax] - v[kInterest] - v[kTax]) &&
         v.Set(kNetIncome, v[kNetProfitAfterTax] + v[kExtraordinaryItems]) &&
         v.Set(kAssetTurnover, Guard(v[kNetAssets], v[kRevenue] / v[kNetAssets] * kDaysPerYear / v[kDays])) &&
         v.Set(kBusinessValue, v[kNetIncome] * v[kPriceEarningsRatio] * kDaysPerYear / v[kDays]) &&
         v.Set(kCashFlow, v[kNetDebtOpening] - v[kNetDebtClosing]) &&
         v.Set(kTotalFundingClosing, v[kEquityClosing] + v[kNetDebtClosing] + v[kOtherFundingClosing]) &&
         v.Set(kDebtToEquity, Guard(v[kEquityClosing], v[kNetDebtClosing] / v[kEquityClosing])) &&
         v.Set(kNetDebtMovement, v[kNetDebtClosing] - v[kNetDebtOpening]) &&
         v.Set(kTotalFundingMovement, v[kNetDebtMovement] + v[kEquityMovement]) &&
         v.Set(kSustainableGrowthPct,
               Guard(v[kEquityOpening], v[kRetainedIncome] / v[kEquityOpening] * kAnnualPercent / v[kDays]));
}

// In the data-entry pass the account amounts are inputs, and each driver is solved back from them
// by dividing where the normal pass multiplies. Every divisor other than Days goes through Guard,
// so a zero divisor gives a driver of 0 rather than ending the pass. Its steps are reported from
// 101 upward by the passes that give it a status base of 100.
template <class Store>
[[gnu::always_inline]] inline bool EntryModeSteps(Store& v) {
  // kInterest and kTax are never set here, so the pass reads them as the table holds them.
  // Retained income is net income less dividends and transfers, with no circle to solve. Closing
  // net debt is whatever balances net assets against closing equity and other funding. Interest %
  // is then read back from that debt: interest 100 on opening 500 and closing 700 over 365 days
  // gives 100 / 1,200 x 73,000 / 365 = 16.67.
  return v.Set(kTotalFundingAdjustment, v[kOtherFundingAdjustment] + v[kEquityAdjustment]) &&
         v.Set(kOtherFundingClosing, v[kOtherFundingOpening] + v[kOtherFundingAdjustment]) &&
         v.Set(kCostOfGoodsServices, v[kFixedCOGS] + v[kVariableCOGS]) &&
         v.Set(kContributionPct, Guard(v[kRevenue], (v[kRevenue] - v[kVariableCOGS]) / v[kRevenue] * 100)) &&
         v.Set(kCurrentAssets,
               v[kRawMaterials] + v[kDebtors] + v[kWorkInProgress] + v[kFinishedGoods] + v[kSundryCurrentAssets]) &&
         v.Set(kCurrentLiabilities, v[kOtherCreditors] + v[kTradeCreditors] + v[kSundryCurrentLiabilities]) &&
         v.Set(kDebtorsDays, Guard(v[kRevenue], v[kDebtors] * v[kDays] / v[kRevenue])) &&
         v.Set(kDividendPerShare, Guard(v[kNumberOfShares], v[kDividends] / v[kNumberOfShares])) &&
         v.Set(kExpenses, v[kFixedExpenses] + v[kVariableExpenses] - v[kSundryIncome]) &&
         v.Set(kFinishedGoodsDays,
               Guard(v[kCostOfGoodsServices], v[kFinishedGoods] * v[kDays] / v[kCostOfGoodsServices])) &&
         v.Set(kGrossProfit, v[kRevenue] - v[kCostOfGoodsServices]) &&
         v.Set(kGrossProfitPct, Guard(v[kRevenue], v[kGrossProfit] / v[kRevenue] * 100)) &&
         v.Set(kNonCurrentAssetsLiabilities,
               v[kInvestments] + v[kFixedAssets] + v[kSundryNonCurrentAssets] - v[kSundryNonCurrentLiabilities]) &&
         v.Set(kTotalFundingOpening, v[kEquityOpening] + v[kNetDebtOpening] + v[kOtherFundingOpening]) &&
         v.Set(kOtherCreditorsPct, Guard(v[kFixedExpenses] + v[kVariableExpenses],
                                         v[kOtherCreditors] / (v[kFixedExpenses] + v[kVariableExpenses]) * 100)) &&
         v.Set(kRawMaterialsDays, Guard(v[kVariableCOGS], v[kRawMaterials] * v[kDays] / v[kVariableCOGS])) &&
         v.Set(kTradeCreditorsDays,
               Guard(v[kCostOfGoodsServices], v[kTradeCreditors] * v[kDays] / v[kCostOfGoodsServices])) &&
         v.Set(kVariableCOGSPct, Guard(v[kRevenue], v[kVariableCOGS] * 100 / v[kRevenue])) &&
         v.Set(kVariableExpensesPct, Guard(v[kRevenue], v[kVariableExpenses] / v[kRevenue] * 100)) &&
         v.Set(kWorkInProgressDays,
               Guard(v[kCostOfGoodsServices], v[kWorkInProgress] * v[kDays] / v[kCostOfGoodsServices])) &&
         v.Set(kInventoryDays, v[kWorkInProgressDays] + v[kRawMaterialsDays] + v[kFinishedGoodsDays]) &&
         v.Set(kWorkingCapital, v[kCurrentAssets] - v[kCurrentLiabilities]) &&
         v.Set(kWorkingCapitalToRevenueRatio, Guard(v[kRevenue], v[kWorkingCapital] / v[kRevenue])) &&
         v.Set(kEarningsBeforeInterestTax, v[kGrossProfit] - v[kExpenses]) &&
         v.Set(kNetAssets, v[kNonCurrentAssetsLiabilities] + v[kWorkingCapital]) &&
         v.Set(kNetProfitAfterTax, v[kEarningsBeforeInterestTax] - v[kInterest] - v[kTax]) &&
         v.Set(kProfitabilityPct, Guard(v[kRevenue], v[kEarningsBeforeInterestTax] / v[kRevenue] * 100)) &&
         v.Set(kReturnOnCapitalEmployedPct,
               Guard(v[kNetAssets], v[kEarningsBeforeInterestTax] / v[kNetAssets] * kAnnualPercent / v[kDays])) &&
         v.Set(kTaxPct, Guard(v[kEarningsBeforeInterestTax] - v[kInterest],
                              v[kTax] / (v[kEarningsBeforeInterestTax] - v[kInterest]) * 100)) &&
         v.Set(kAssetTurnover, Guard(v[kNetAssets], v[kRevenue] / v[kNetAssets] * kDaysPerYear / v[kDays])) &&
         v.Set(kNetIncome, v[kNetProfitAfterTax] + v[kExtraordinaryItems]) &&
         v.Set(kRetainedIncome, v[kNetIncome] - v[kDividends] - v[kReserveTransfers]) &&
         v.Set(kSustainableGrowthPct,
               Guard(v[kEquityOpening], v[kRetainedIncome] / v[kEquityOpening] * kAnnualPercent / v[kDays])) &&
         v.Set(kBusinessValue, v[kNetIncome] * v[kPriceEarningsRatio] * kDaysPerYear / v[kDays]) &&
         v.Set(kEquityMovement, v[kRetainedIncome]) &&
         v.Set(kEquityClosing, v[kEquityOpening] + v[kEquityAdjustment] + v[kEquityMovement]) &&
         v.Set(kNetDebtClosing, v[kNetAssets] - v[kEquityClosing] - v[kOtherFundingClosing]) &&
         v.Set(kTotalFundingClosing, v[kEquityClosing] + v[kNetDebtClosing] + v[kOtherFundingClosing]) &&
         v.Set(kDebtToEquity, Guard(v[kEquityClosing], v[kNetDebtClosing] / v[kEquityClosing])) &&
         v.Set(kInterestPct,
               Guard(v[kNetDebtClosing] + v[kNetDebtOpening],
                     v[kInterest] / (v[kNetDebtClosing] + v[kNetDebtOpening]) * kAverageDebt / v[kDays])) &&
         v.Set(kNetDebtMovement, v[kNetDebtClosing] - v[kNetDebtOpening]) &&
         v.Set(kTotalFundingMovement, v[kNetDebtMovement] + v[kEquityMovement]) &&
         v.Set(kCashFlow, v[kNetDebtOpening] - v[kNetDebtClosing]);
}

}  // namespace keldray
