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
  for (const auto& [cell, value] : inputs) cells[cell].Value = value;
  Recalculate(cells);
}

void LoadWholeModelExample(Model& model) { LoadWholeModelExample(model.cells); }

}  // namespace keldray::testing
