/*
 * Splits the change of one result cell between two cell tables into contributions from groups of
 * drivers. BuildBridge checks the cell and the period unit, then recalculates both tables. It then
 * runs Walk twice over the groups whose drivers differ: once in table order and once reversed.
 * Each walk copies one group of B's values at a time into a copy of A and recalculates after every
 * swap. A group is credited with the mean of its two changes. BridgeRefusal words a failed status,
 * and MemoryModel and CurrentModel build the tables compared from a Model.
 */
#include "insight/bridge.h"

#include <algorithm>

#include "model/calculation.h"
#include "model/model.h"

namespace keldray {

namespace {

// clang-format off
constexpr DriverGroup kGroups[] = {
    {"Revenue", {kBaseRevenue, kRevenueVolumeIncreasePct, kRevenuePriceIncreasePct}},
    {"Cost of Goods & Services", {kVariableCOGSPct, kFixedCOGS}},
    {"Expenses", {kVariableExpensesPct, kFixedExpenses, kSundryIncome}},
    {"Working Capital", {kDebtorsDays, kRawMaterialsDays, kWorkInProgressDays, kFinishedGoodsDays, kSundryCurrentAssets,
                         kTradeCreditorsDays, kOtherCreditorsPct, kSundryCurrentLiabilities}},
    {"Fixed Assets", {kFixedAssets, kInvestments, kSundryNonCurrentAssets, kSundryNonCurrentLiabilities}},
    {"Funding", {kNetDebtOpening, kEquityOpening, kOtherFundingOpening, kEquityAdjustment, kOtherFundingAdjustment}},
    {"Interest & Tax", {kInterestPct, kTaxPct}},
    {"Dividends & Others", {kDividendPerShare, kNumberOfShares, kExtraordinaryItems, kReserveTransfers,
                            kPriceEarningsRatio}},
    {"Period Length", {kDays, kTimePeriod}},
};
// clang-format on

template <typename F>
void ForEachCell(const DriverGroup& group, F f) {
  // The cells array is padded with zeros, so the first 0 ends the group and cell 0 can never be a
  // member.
  for (int cell : group.cells) {
    if (cell == 0) break;
    f(cell);
  }
}

bool Differs(const DriverGroup& group, const CellTable& a, const CellTable& b) {
  bool differs = false;
  // Compares the stored Values of the tables as given, before any recalculation; once a difference
  // is found the || skips the remaining cells.
  ForEachCell(group, [&](int cell) { differs = differs || a[cell].Value != b[cell].Value; });
  return differs;
}

// The person knows BASE REVENUE as Revenue and Days as the Time Period.
std::vector<int> ShownCells(const DriverGroup& group, const CellTable& a, const CellTable& b) {
  std::vector<int> shown;
  ForEachCell(group, [&](int cell) {
    if (a[cell].Value == b[cell].Value) return;
    // kBaseRevenue is shown as kRevenue and kDays as kTimePeriod. Sorting and unique then remove
    // the repeat, so when both kDays and kTimePeriod differ, kTimePeriod is listed once.
    shown.push_back(cell == kBaseRevenue ? kRevenue : cell == kDays ? kTimePeriod : cell);
  });
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  return shown;
}

// One walk from A to B, swapping the groups in the given order. False when a pass failed.
bool Walk(const CellTable& a, const CellTable& b, int cell, const std::vector<int>& order, std::vector<double>& change,
          int& failedStep) {
  // Recalculating A first means the first change is measured from A's computed result, not its
  // stored one. change is indexed by group number rather than by position in order, so the forward
  // and reverse figures of one group line up.
  CellTable t = a;
  if ((failedStep = Recalculate(t)) != 0) return false;
  double before = t[cell].Value;
  for (int g : order) {
    ForEachCell(kGroups[g], [&](int c) { t[c].Value = b[c].Value; });
    if ((failedStep = Recalculate(t)) != 0) return false;
    // Each change is relative to the result just before that swap, so the changes of one walk add
    // up to its final result minus A's recalculated result.
    change[size_t(g)] = t[cell].Value - before;
    before = t[cell].Value;
  }
  return true;
}

}  // namespace

std::span<const DriverGroup> DriverGroups() { return kGroups; }

bool IsResultCell(const CellTable& cells, int cell) {
  return IsModelCell(cell) && cells[cell].Has(flags::Derived) && !cells[cell].Has(flags::Internal);
}

Bridge BuildBridge(const CellTable& a, const CellTable& b, int cell) {
  Bridge bridge;
  bridge.cell = cell;
  if (!IsResultCell(a, cell)) {
    bridge.status = BridgeStatus::NotAResult;
    return bridge;
  }
  // Periods/Year belongs to no group and is never swapped, so the tables must already agree on it.
  if (a[kPeriodsPerYear].Value != b[kPeriodsPerYear].Value) {
    bridge.status = BridgeStatus::PeriodsDiffer;
    return bridge;
  }

  CellTable end = b;
  CellTable start = a;
  // Recalculate returns a nonzero step on failure. The || skips recalculating end once start has
  // failed, and failedStep keeps the step that failed.
  if ((bridge.failedStep = Recalculate(start)) != 0 || (bridge.failedStep = Recalculate(end)) != 0) {
    bridge.status = BridgeStatus::CalculationFailed;
    return bridge;
  }
  bridge.from = start[cell].Value;
  bridge.to = end[cell].Value;

  std::vector<int> order;
  for (int g = 0; g < int(std::size(kGroups)); ++g) {
    if (Differs(kGroups[g], a, b)) order.push_back(g);
  }
  std::vector<double> forward(std::size(kGroups)), reverse(std::size(kGroups));
  std::vector<int> backwards(order.rbegin(), order.rend());
  // The reverse walk runs only when the forward one succeeds, so failedStep holds the step of
  // whichever walk failed.
  if (!Walk(a, b, cell, order, forward, bridge.failedStep) ||
      !Walk(a, b, cell, backwards, reverse, bridge.failedStep)) {
    bridge.status = BridgeStatus::CalculationFailed;
    return bridge;
  }
  for (int g : order) {
    const size_t i = size_t(g);
    bridge.groups.push_back(
        {g, kGroups[g].name, ShownCells(kGroups[g], a, b), forward[i], reverse[i], (forward[i] + reverse[i]) / 2});
  }
  return bridge;
}

std::string BridgeRefusal(const Bridge& bridge, const CellTable& cells) {
  switch (bridge.status) {
    case BridgeStatus::Done:
      return {};
    case BridgeStatus::NotAResult:
      // The cell number is checked with IsModelCell before it is used to index cells for the name.
      if (!IsModelCell(bridge.cell)) return "There is no cell number " + std::to_string(bridge.cell) + ".";
      return std::string(cells[bridge.cell].TrimmedName()) +
             " is not a calculated figure: choose a result such as Return on Capital Employed %.";
    case BridgeStatus::PeriodsDiffer:
      return "The two models count their periods in different units (Periods/Year). Set the same time period "
             "unit in both before comparing them.";
    case BridgeStatus::CalculationFailed:
      return "The calculation failed at step " + std::to_string(bridge.failedStep) +
             " with a mixture of the two models' drivers, so their difference cannot be divided among them.";
  }
  return {};
}

// Cells are numbered from 1 to CellCount, and every one takes its SavedValue as its Value.
CellTable MemoryModel(const Model& model) {
  CellTable t = model.cells;
  for (int i = 1; i <= t.CellCount(); ++i) t[i].Value = t[i].SavedValue;
  return t;
}

// In Delta Mode a cell's Value holds its difference from SavedValue, so a Value of 5 over a
// SavedValue of 100 gives back 105. The two period cells take BaseValue instead.
CellTable CurrentModel(const Model& model) {
  CellTable t = model.cells;
  if (!model.DeltaMode) return t;
  for (int i = 1; i <= t.CellCount(); ++i) {
    // The period cells keep their true values aside while the differences are shown.
    t[i].Value = i == kPeriodsPerYear || i == kTimePeriod ? t[i].BaseValue : t[i].Value + t[i].SavedValue;
  }
  return t;
}

}  // namespace keldray
