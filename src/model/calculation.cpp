// The two calculation passes. Each is a fixed straight line of assignments on the cell array: the
// target solver runs thousands of them per search, so nothing here allocates, loops or looks up.
#include "model/calculation.h"

#include <array>
#include <cmath>

#include "model/lanes.h"

namespace keldray {

namespace {

constexpr double kDaysPerYear = 365;
constexpr double kAnnualPercent = 36500;  // ratio per period -> annual percentage

// Stores each step's result in turn; the first non-finite result is not stored and ends the pass.
template <class Values>
class Pass {
 public:
  Pass(Values& values, int statusBase) : values_(values), step_(statusBase) {}

  [[gnu::always_inline]] double operator[](int cell) const { return ValueOf(values_, cell); }

  [[gnu::always_inline]] bool Set(int cell, double value) {
    ++step_;
    if (!std::isfinite(value)) return false;
    ValueOf(values_, cell) = value;
    return true;
  }

  CalcStatus Status(bool completed) const { return completed ? 0 : step_; }

 private:
  Values& values_;
  int step_;
};

// The same store on lanes, as Block vectors: a lane whose step is not finite drops out with that
// step's number and stores nothing more, the others go on; the steps run while any lane is going.
template <class Block>
class LanePass {
  using Mask = LaneBlock<MaskOf<typename Block::Vector>>;

 public:
  [[gnu::always_inline]] LanePass(LaneValues& values, int statusBase, LaneMask active)
      : values_(values), step_(statusBase), going_(AsMask<Mask>(active)), allGoing_(!AnyLane(~going_)) {}

  [[gnu::always_inline]] Block operator[](int cell) const { return LoadLanes<Block>(values_, cell); }

  // The value is stored first and taken back from a lane that fails, so that the next step need
  // not wait for the check: failures are rare.
  [[gnu::always_inline]] bool Set(int cell, Block value) {
    ++step_;
    const Block old = (*this)[cell];
    const Block kept = allGoing_ ? value : Select(going_, value, old);
    StoreLanes(values_, cell, kept);
    const Mask failed = going_ & ~(value - value == 0);  // x - x is 0 exactly when x is finite
    if (AnyLane(failed)) [[unlikely]] {
      StoreLanes(values_, cell, Select(failed, old, kept));
      status_ = status_ | (failed & Broadcast<Mask>(step_));
      going_ = going_ & ~failed;
      allGoing_ = false;
      return AnyLane(going_);
    }
    return true;
  }

  [[gnu::always_inline]] LaneStatus Status() const {
    LaneStatus status{};
    for (int lane = 0; lane < kLanes; ++lane)
      status[static_cast<unsigned>(lane)] = static_cast<CalcStatus>(status_[lane]);
    return status;
  }

 private:
  LaneValues& values_;
  int step_;
  Mask going_;
  bool allGoing_;
  Mask status_ = Broadcast<Mask>(0);
};

// The store for the common case: every step's values are stored at once, and only whether a lane
// ever failed is noted. A pass where one did is taken back and run again with LanePass. Each
// step stores its own cell (once a pass), whose old lanes are kept for that.
template <class Block>
class FastLanePass {
  using Mask = LaneBlock<MaskOf<typename Block::Vector>>;

 public:
  [[gnu::always_inline]] FastLanePass(LaneValues& values, LaneValues& kept) : values_(values), kept_(kept) {}

  [[gnu::always_inline]] Block operator[](int cell) const { return LoadLanes<Block>(values_, cell); }

  [[gnu::always_inline]] bool Set(int cell, Block value) {
    StoreLanes(kept_, cell, LoadLanes<Block>(values_, cell));
    StoreLanes(values_, cell, value);
    finite_ = finite_ & (value - value == 0);  // x - x is 0 exactly when x is finite
    cells_[count_++] = cell;
    return true;
  }

  // Lanes with a step that was not finite.
  [[gnu::always_inline]] Mask Failed() const { return ~finite_; }

  // Puts back what the pass changed on the given lanes.
  [[gnu::always_inline]] void TakeBack(const Mask& lanes) {
    for (int n = 0; n < count_; ++n) {
      const Block now = LoadLanes<Block>(values_, cells_[n]);
      StoreLanes(values_, cells_[n], Select(lanes, LoadLanes<Block>(kept_, cells_[n]), now));
    }
  }

 private:
  LaneValues& values_;
  LaneValues& kept_;
  Mask finite_ = Broadcast<Mask>(-1);
  std::array<int, kTableSize> cells_;
  int count_ = 0;
};

// The steps of each pass, written once and run on any values with the Pass interface: the cell
// table, the target solver's own array, or lanes of several trials.
// Always inlined, with the stores' members: each pass is generated whole for its store and its
// vectors (for quads inside the code built with AVX2).
template <class Store>
[[gnu::always_inline]] inline bool NormalSteps(Store& v) {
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

template <class Store>
[[gnu::always_inline]] inline bool EntryModeSteps(Store& v) {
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

}  // namespace

CalcStatus Recalculate(CellTable& t) {
  Pass v(t, 0);
  return v.Status(NormalSteps(v));
}

CalcStatus RecalculateEntryMode(CellTable& t) {
  Pass v(t, kEntryModeStatusBase);
  return v.Status(EntryModeSteps(v));
}

CalcStatus Recalculate(CellValues& values, bool entryMode) {
  if (entryMode) {
    Pass v(values, kEntryModeStatusBase);
    return v.Status(EntryModeSteps(v));
  }
  Pass v(values, 0);
  return v.Status(NormalSteps(v));
}

namespace {

// Either pass's steps on a store (no lambda: it would be a call outside the AVX2 code).
template <bool kEntryMode, class Store>
[[gnu::always_inline]] inline void RunSteps(Store& v) {
  if constexpr (kEntryMode) {
    EntryModeSteps(v);
  } else {
    NormalSteps(v);
  }
}

template <class Block, bool kEntryMode>
[[gnu::always_inline]] inline LaneStatus RunLanes(LaneValues& values, LaneMask active) {
  const int statusBase = kEntryMode ? kEntryModeStatusBase : 0;
  using Mask = LaneBlock<MaskOf<typename Block::Vector>>;
  const Mask lanes = AsMask<Mask>(active);
  LaneValues kept;
  FastLanePass<Block> fast(values, kept);
  RunSteps<kEntryMode>(fast);
  const bool failed = AnyLane(fast.Failed() & lanes);
  if (failed) {
    fast.TakeBack(Broadcast<Mask>(-1));
    LanePass<Block> v(values, statusBase, active);
    RunSteps<kEntryMode>(v);
    return v.Status();
  }
  if (AnyLane(~lanes)) fast.TakeBack(~lanes);
  return LaneStatus{};
}

template <class Block>
[[gnu::always_inline]] inline LaneStatus RunLanes(LaneValues& values, bool entryMode, LaneMask active) {
  return entryMode ? RunLanes<Block, true>(values, active) : RunLanes<Block, false>(values, active);
}

}  // namespace

// Flattened so that the steps are generated for the vectors of each way and the pass's state
// stays in registers.
[[gnu::flatten]] LaneStatus RecalculateOnPairs(LaneValues& values, bool entryMode, LaneMask active) {
  return RunLanes<Lanes>(values, entryMode, active);
}

[[gnu::flatten, gnu::target("avx2")]] LaneStatus RecalculateOnQuads(LaneValues& values, bool entryMode,
                                                                    LaneMask active) {
  return RunLanes<LaneBlock<LaneQuad>>(values, entryMode, active);
}

bool AvxLanesAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

LaneStatus Recalculate(LaneValues& values, bool entryMode, LaneMask active) {
  return AvxLanesAvailable() ? RecalculateOnQuads(values, entryMode, active)
                             : RecalculateOnPairs(values, entryMode, active);
}

namespace {

template <class Values>
bool SplitRevenueOn(Values& t) {
  auto v = [&t](int cell) -> double& { return ValueOf(t, cell); };
  double volume = v(kRevenue);
  if (v(kRevenuePriceIncreasePct) != -100) volume = volume * 100 / (v(kRevenuePriceIncreasePct) + 100);
  double base = volume;
  if (v(kRevenueVolumeIncreasePct) != -100) base = base * 100 / (v(kRevenueVolumeIncreasePct) + 100);
  if (!std::isfinite(volume) || !std::isfinite(base)) return false;

  if (v(kRevenuePriceIncreasePct) == -100) v(kRevenuePriceIncreasePct) = 0;
  if (v(kRevenueVolumeIncreasePct) == -100) v(kRevenueVolumeIncreasePct) = 0;
  v(kVolumeRevenue) = volume;
  v(kBaseRevenue) = base;
  return true;
}

}  // namespace

bool SplitRevenue(CellTable& t) { return SplitRevenueOn(t); }
bool SplitRevenue(CellValues& values) { return SplitRevenueOn(values); }
bool SplitRevenue(LaneColumn& values) { return SplitRevenueOn(values); }

double DaysPerUnit(double periodsPerYear) {
  if (periodsPerYear == 365) return 1;
  if (periodsPerYear == 52) return 7;
  if (periodsPerYear == 12) return 365.0 / 12;
  if (periodsPerYear == 1) return 365;
  return 0;
}

}  // namespace keldray
