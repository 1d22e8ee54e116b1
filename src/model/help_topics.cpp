/*
 * Maps each cell that has boxes to its help topic through a static table of cell and topic pairs
 * kept in cell order. CellHelpTopics hands out the whole table, and CellHelpTopic looks up one
 * cell in it. Cells absent from the table, such as Days, Periods/Year, Time Period and cells 79 to
 * 83, get topic 0.
 */
#include "model/help_topics.h"

#include "model/cells.h"

namespace keldray {

namespace {

// clang-format off
constexpr CellHelpTopicRow kTopics[] = {
    {kEquityAdjustment, 86},
    {kOtherFundingAdjustment, 89},
    {kFixedAssets, 71},
    {kInvestments, 74},
    {kSundryNonCurrentAssets, 73},
    {kSundryCurrentLiabilities, 63},
    {kRevenueVolumeIncreasePct, 145},
    {kRevenuePriceIncreasePct, 79},
    {kRevenue, 15},
    {kVariableCOGSPct, 33},
    {kVariableCOGS, 32},
    {kFixedCOGS, 38},
    {kCostOfGoodsServices, 40},
    {kOtherFundingOpening, 87},
    {kNumberOfShares, 23},
    {kDividendPerShare, 22},
    {kDebtorsDays, 13},
    {kVariableExpensesPct, 17},
    {kVariableExpenses, 36},
    {kFixedExpenses, 37},
    {kOtherCreditorsPct, 27},
    {kSundryIncome, 35},
    {kGrossProfit, 39},
    {kExpenses, 41},
    {kEarningsBeforeInterestTax, 34},
    {kFinishedGoodsDays, 29},
    {kRawMaterialsDays, 24},
    {kWorkInProgressDays, 28},
    {kInventoryDays, 138},
    {kDebtors, 12},
    {kRawMaterials, 54},
    {kWorkInProgress, 53},
    {kFinishedGoods, 55},
    {kSundryCurrentAssets, 57},
    {kTradeCreditorsDays, 26},
    {kTradeCreditors, 60},
    {kOtherCreditors, 61},
    {kCurrentAssets, 56},
    {kCurrentLiabilities, 62},
    {kWorkingCapital, 64},
    {kNonCurrentAssetsLiabilities, 70},
    {kNetAssets, 69},
    {kNetDebtOpening, 80},
    {kEquityOpening, 83},
    {kOtherFundingClosing, 90},
    {kInterestPct, 18},
    {kTaxPct, 21},
    {kExtraordinaryItems, 48},
    {kDividends, 46},
    {kReserveTransfers, 45},
    {kTotalFundingAdjustment, 135},
    {kRetainedIncome, 44},
    {kAssetTurnover, 65},
    {kEquityMovement, 85},
    {kNetDebtClosing, 82},
    {kReturnOnCapitalEmployedPct, 75},
    {kInterest, 20},
    {kTax, 50},
    {kNetProfitAfterTax, 49},
    {kPriceEarningsRatio, 31},
    {kNetIncome, 47},
    {kEquityClosing, 84},
    {kNetDebtMovement, 81},
    {kBusinessValue, 68},
    {kWorkingCapitalToRevenueRatio, 67},
    {kCashFlow, 78},
    {kTotalFundingClosing, 92},
    {kContributionPct, 133},
    {kDebtToEquity, 77},
    {kGrossProfitPct, 16},
    {kTotalFundingMovement, 134},
    {kTotalFundingOpening, 91},
    {kProfitabilityPct, 66},
    {kSundryNonCurrentLiabilities, 72},
    {kSustainableGrowthPct, 76},
};
// clang-format on

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const CellHelpTopicRow> CellHelpTopics() { return kTopics; }

// A linear scan in table order; the first row for the cell wins, and a cell that is not listed,
// including 0, any negative number or any number above 83, gives 0.
int CellHelpTopic(int cell) {
  for (const CellHelpTopicRow& row : kTopics) {
    if (row.cell == cell) return row.topic;
  }
  return 0;
}

}  // namespace keldray
