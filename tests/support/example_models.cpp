/*
 * Fills a model's input cells with fixed figures and recalculates, so tests start from a known
 * business. The table overload does the work and the Model overload forwards its cells. The
 * realistic model lays a second set of inputs over the whole-model example, then runs one more
 * pass.
 */
#include "support/example_models.h"

#include <utility>

namespace keldray::testing {

void LoadWholeModelExample(CellTable& cells) {
  const std::pair<int, double> inputs[] = {
      {kBaseRevenue, 1000},
      {kVariableCOGSPct, 60},
      {kFixedCOGS, 100},
      {kVariableExpensesPct, 10},
      {kFixedExpenses, 50},
      {kDebtorsDays, 73},
      {kFinishedGoodsDays, 36.5},
      {kTradeCreditorsDays, 36.5},
      {kOtherCreditorsPct, 10},
      {kFixedAssets, 500},
      {kPeriodsPerYear, 1},
      {kTimePeriod, 1},
      {kDays, 365},
      {kEquityOpening, 600},
      {kNetDebtOpening, 200},
      {kInterestPct, 10},
      {kTaxPct, 30},
      {kNumberOfShares, 1},
      {kPriceEarningsRatio, 5},
  };
  // Values go straight into the cells, with no entry path and no checks, and Recalculate then runs
  // over the whole table with them.
  for (const auto& [cell, value] : inputs) cells[cell].Value = value;
  Recalculate(cells);
}

void LoadWholeModelExample(Model& model) { LoadWholeModelExample(model.cells); }

void LoadRealisticModel(Model& model) {
  CellTable& cells = model.cells;
  LoadWholeModelExample(cells);
  const std::pair<int, double> inputs[] = {
      {kRevenueVolumeIncreasePct, 4},
      {kRevenuePriceIncreasePct, 2},
      {kSundryIncome, 12},
      {kRawMaterialsDays, 20},
      {kWorkInProgressDays, 10},
      {kInvestments, 80},
      {kSundryNonCurrentAssets, 25},
      {kSundryCurrentAssets, 15},
      {kSundryCurrentLiabilities, 30},
      {kSundryNonCurrentLiabilities, 40},
      {kExtraordinaryItems, 5},
      {kDividendPerShare, 0.2},
      {kNumberOfShares, 100},
      {kReserveTransfers, 3},
      {kOtherFundingOpening, 50},
      {kOtherFundingAdjustment, 5},
      {kEquityAdjustment, 10},
      {kPriceEarningsRatio, 8},
  };
  // Later pairs overwrite earlier ones, so here kNumberOfShares moves from 1 to 100 and
  // kPriceEarningsRatio from 5 to 8.
  for (const auto& [cell, value] : inputs) cells[cell].Value = value;
  Recalculate(cells);
}

}  // namespace keldray::testing
