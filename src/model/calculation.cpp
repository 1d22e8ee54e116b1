// The two calculation passes. Each is a fixed straight line of assignments on the cell array: the
// target solver runs thousands of them per search, so nothing here allocates, loops or looks up.
#include "model/calculation.h"

#include <array>
#include <cmath>

#include "model/calculation_steps.h"
#include "model/lanes.h"

namespace keldray {

namespace {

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
