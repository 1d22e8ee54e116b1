#include "solver/search.h"

#include <array>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/lanes.h"
#include "model/model.h"
#include "solver/candidate_list_order.h"
#include "solver/numeric.h"
#include "solver/target_solver.h"
#include "solver/task.h"

namespace keldray {

namespace {

bool IsIncreasePercentage(int cell) { return cell == kRevenueVolumeIncreasePct || cell == kRevenuePriceIncreasePct; }

// One candidate's search in its lane: its values and where its search stands.
struct Lane {
  int index = 0;
  int cell = 0;  // the candidate; 0 while the lane is free
  // The values are the baseline's: copied into the lane just before its next trial, and read from
  // the baseline until then. Two resets in a row cost nothing.
  bool atBaseline = true;
  // The sensitivity measure moves the candidate's and the target's baselines for a while.
  std::array<int, 2> movedCells{};
  std::array<double, 2> movedBases{};
  int moved = 0;
  // A trial waiting for the next batch, and its outcome.
  bool waiting = false;
  double trialValue = 0;
  bool trialOk = false;
  std::uint64_t passes = 0;  // the candidate's calculation passes
  std::coroutine_handle<> resume;
  Task<std::optional<double>> task;
};

// Stops a candidate's search until its trial has run in a batch; true when the model took it.
struct TrialAwaiter {
  Lane& lane;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> here) noexcept { lane.resume = here; }
  bool await_resume() const noexcept { return lane.trialOk; }
};

StartGuess startGuess = StartGuess::Baseline;

// One search for the current target. Failed calculations are failed attempts, never messages.
class Search {
 public:
  explicit Search(Model& model);
  void Run(bool initial);

 private:
  double Base(const Lane& l, int cell) const {
    for (int k = l.moved - 1; k >= 0; --k) {
      if (l.movedCells[static_cast<unsigned>(k)] == cell) return l.movedBases[static_cast<unsigned>(k)];
    }
    return base_[static_cast<unsigned>(cell)];
  }
  void SetBase(Lane& l, int cell, double value) {
    for (int k = 0; k < l.moved; ++k) {
      if (l.movedCells[static_cast<unsigned>(k)] == cell) {
        l.movedBases[static_cast<unsigned>(k)] = value;
        return;
      }
    }
    l.movedCells[static_cast<unsigned>(l.moved)] = cell;
    l.movedBases[static_cast<unsigned>(l.moved++)] = value;
  }
  // The lane's own values: cell k at Column(l)[k * kLanes].
  const double* Column(const Lane& l) const { return reinterpret_cast<const double*>(lanes_.data()) + l.index; }
  double V(const Lane& l, int cell) const {
    return l.atBaseline ? Base(l, cell) : Column(l)[static_cast<unsigned>(cell * kLanes)];
  }
  double Reached(const Lane& l) const { return V(l, target_); }
  double Distance(const Lane& l) const { return std::fabs(wanted_ - Reached(l)); }
  double BaselineDistance(const Lane& l) const { return std::fabs(wanted_ - Base(l, target_)); }
  static void ResetToBaseline(Lane& l) { l.atBaseline = true; }

  // Sets the candidate to value and runs the silent entry (driver adjustment and pass) on the lane.
  TrialAwaiter Try(Lane& l, double value) {
    l.waiting = true;
    l.trialValue = value;
    return TrialAwaiter{l};
  }
  // The silent entry with the candidate as it stands.
  TrialAwaiter Apply(Lane& l) { return Try(l, V(l, l.cell)); }

  bool ShouldTry(const CellValues& values, int i, bool initial, int& slot) const;
  bool Guess(int i, bool initial, int& slot) const;
  void Start(Lane& l, int i, bool initial);
  void Finish(Lane& l);
  template <class Refill>
  void Drive(Refill refill);
  Task<std::optional<double>> Candidate(Lane& l, bool initial);
  Task<bool> Solve(Lane& l);  // false: rejected
  Task<bool> SecantSolve(Lane& l);
  bool TrialRejected(const Lane& l);
  Task<bool> BisectToLimit(Lane& l, double good, double bad);
  Task<std::optional<double>> Sensitivity(Lane& l);

  void RunBatch();

  Model& m_;
  CellTable& t_;
  TargetList& list_;
  const int target_;
  const double wanted_;
  const bool entryMode_;
  // Every entry of these is set by the constructor (not zeroed first: a search is short).
  LaneValues lanes_;
  CellValues start_;
  CellValues base_;
  CellValues min_;
  CellValues max_;
  LaneValues baseLanes_;
  LaneValues minLanes_;
  LaneValues maxLanes_;
  // Batches run so far, and the limit check of the lanes after the last one.
  std::uint64_t batches_ = 0;
  std::uint64_t checkedBatch_ = 0;
  LaneMask outside_{};
  std::array<Lane, kLanes> lane_{};
  // Each cell's search, by cell.
  struct Found {
    bool tried = false;
    int slot = 0;  // refreshes: the cell's place in the list
    std::optional<double> sensitivity;
    double keptEntryValue = 0;
    std::uint64_t passes = 0;
    int left = -1;  // the values its search left, in left_; -1: the baseline
  };
  std::array<Found, kTableSize> found_{};
  std::vector<CellValues> left_;
};

Search::Search(Model& model)
    : m_(model),
      t_(model.cells),
      list_(model.Target),
      target_(list_.cell),
      wanted_(list_.value),
      entryMode_(model.DataEntryMode) {
  for (int i = 0; i < kTableSize; ++i) {
    const auto k = static_cast<unsigned>(i);
    start_[k] = t_[i].Value;
    base_[k] = t_[i].BaseValue;
    min_[k] = t_[i].MinValue;
    max_[k] = t_[i].MaxValue;
    lanes_[k] = Broadcast<Lanes>(base_[k]);  // idle lanes hold plausible values
    baseLanes_[k] = lanes_[k];
    minLanes_[k] = Broadcast<Lanes>(min_[k]);
    maxLanes_[k] = Broadcast<Lanes>(max_[k]);
  }
  for (int lane = 0; lane < kLanes; ++lane) lane_[static_cast<unsigned>(lane)].index = lane;
}

// values: the model as the previous candidate's search left it.
bool Search::ShouldTry(const CellValues& values, int i, bool initial, int& slot) const {
  if (initial) {
    return values[static_cast<unsigned>(i)] != 0 || IsIncreasePercentage(i) || t_[target_].Has(flags::SumTarget);
  }
  for (int k = 1; k <= list_.count; ++k) {
    if (list_.cells[k] == i) {
      slot = k;
      return true;
    }
  }
  return false;
}

bool Search::Guess(int i, bool initial, int& slot) const {
  if (startGuess == StartGuess::None) return false;
  // A list being refreshed tries exactly its own cells, whatever was left: no guess to make there.
  if (startGuess == StartGuess::Every && initial) return true;
  return ShouldTry(base_, i, initial, slot);
}

void Search::Start(Lane& l, int i, bool initial) {
  Found& found = found_[static_cast<unsigned>(i)];
  found.tried = true;
  found.keptEntryValue = t_[i].EntryValue;
  l.cell = i;
  l.moved = 0;
  l.atBaseline = true;
  l.passes = 0;
  l.task = Candidate(l, initial);
  l.task.Start();
  if (l.task.Done()) Finish(l);
}

void Search::Finish(Lane& l) {
  Found& found = found_[static_cast<unsigned>(l.cell)];
  found.sensitivity = l.task.Result();
  found.passes = l.passes;
  found.left = -1;
  if (!l.atBaseline) {
    found.left = static_cast<int>(left_.size());
    CellValues& values = left_.emplace_back();
    for (int k = 0; k < kTableSize; ++k) values[static_cast<unsigned>(k)] = lanes_[static_cast<unsigned>(k)][l.index];
  }
  l.cell = 0;
}

// Runs batches until no lane waits for a trial; refill(lane) may start a new search in a free lane.
template <class Refill>
void Search::Drive(Refill refill) {
  for (;;) {
    bool any = false;
    for (const Lane& l : lane_) any |= l.waiting;
    if (!any) return;
    RunBatch();
    for (Lane& l : lane_) {
      if (!l.waiting) continue;
      l.waiting = false;
      l.resume.resume();
      if (!l.task.Done()) continue;
      Finish(l);
      refill(l);
    }
  }
}

// Runs the waiting trials of all lanes at once: each lane is reset if need be, takes its trial
// value and its own driver adjustment, then the pass runs on every lane whose adjustment held.
void Search::RunBatch() {
  ++batches_;
  LaneMask active = Broadcast<LaneMask>(0);
  // The lanes back at the baseline are copied from it together.
  LaneMask reset = Broadcast<LaneMask>(0);
  bool anyReset = false;
  for (const Lane& l : lane_) {
    if (!l.waiting || !l.atBaseline) continue;
    reset.Mark(l.index, true);
    anyReset = true;
  }
  // The cells past the model's are never read.
  if (anyReset) ResetLanes(lanes_, baseLanes_, reset, kCellCount);
  for (Lane& l : lane_) {
    if (!l.waiting) {
      // A free lane's values are not needed (its next search starts from the baseline): it runs
      // along, which spares the pass putting back lanes that sit out.
      if (l.cell == 0) active.Mark(l.index, true);
      continue;
    }
    LaneColumn column{lanes_, l.index};
    if (l.atBaseline) {
      for (int k = 0; k < l.moved; ++k) {
        ValueOf(column, l.movedCells[static_cast<unsigned>(k)]) = l.movedBases[static_cast<unsigned>(k)];
      }
      l.atBaseline = false;
    }
    ValueOf(column, l.cell) = l.trialValue;
    l.trialOk = AdjustDriver(column, l.cell, entryMode_);
    if (!l.trialOk) continue;
    ++l.passes;
    active.Mark(l.index, true);
  }
  const LaneStatus status = Recalculate(lanes_, entryMode_, active);
  for (Lane& l : lane_) {
    if (l.waiting && l.trialOk) l.trialOk = status[static_cast<unsigned>(l.index)] == 0;
  }
}

// Which cells a fresh search tries depends on the values the previous candidate's search left,
// which side by side are not known yet. Candidates are started as if each had left the baseline
// (nearly always so), and the guesses checked in cell order afterwards: a candidate wrongly
// started is undone, one wrongly skipped is searched then.
void Search::Run(bool initial) {
  list_.topScore = 0;
  int next = 1;
  auto startNext = [&](Lane& l) {
    while (l.cell == 0 && next <= t_.CellCount()) {
      const int i = next++;
      if ((t_[i].Marks & marks::Candidate) == 0) continue;
      t_[i].Marks &= ~marks::Partial;
      if (Guess(i, initial, found_[static_cast<unsigned>(i)].slot)) Start(l, i, initial);
    }
  };
  for (Lane& l : lane_) startNext(l);
  Drive(startNext);

  // The values the previous tried candidate left: -2 the start, -1 the baseline, else in left_.
  int left = -2;
  for (int i = 1; i <= t_.CellCount(); ++i) {
    Found& found = found_[static_cast<unsigned>(i)];
    if ((t_[i].Marks & marks::Candidate) == 0) continue;
    const CellValues& before = left == -2 ? start_ : left == -1 ? base_ : left_[static_cast<unsigned>(left)];
    const bool tried = ShouldTry(before, i, initial, found.slot);
    if (tried != found.tried) {
      if (tried) {
        Start(lane_[0], i, initial);
        Drive([](Lane&) {});
      } else {
        found.tried = false;
        t_[i].EntryValue = found.keptEntryValue;
        t_[i].Marks &= ~marks::Partial;
      }
    }
    if (!found.tried) continue;
    m_.CalculationPasses += found.passes;
    left = found.left;

    int slot = found.slot;
    if (found.sensitivity) {
      if (initial) {
        if (list_.count == kMaxCandidates) continue;
        slot = ++list_.count;
      }
      list_.cells[slot] = i;
      list_.scores[slot] = std::fabs(*found.sensitivity);
      list_.topScore = Larger(list_.scores[slot], list_.topScore);
    } else if (!initial) {
      list_.scores[slot] = 0;
    }
  }
  for (int i = 1; i <= t_.CellCount(); ++i) t_[i].Value = base_[static_cast<unsigned>(i)];
  ScaleScores(list_);
  if (initial) SortCandidates(list_, t_);
}

// One candidate's whole search: its solution, partial mark and sensitivity; none when rejected.
Task<std::optional<double>> Search::Candidate(Lane& l, bool initial) {
  const int i = l.cell;
  bool rejected = !co_await Solve(l);

  // Partial reach: the candidate gets only part of the way, or even moves the target away.
  const double wantedShown = t_.RoundToCellPrecision(wanted_, target_);
  if (!NearlyEqual(wantedShown, t_.RoundToCellPrecision(Reached(l), target_))) {
    t_[i].Marks |= marks::Partial;
    if (BaselineDistance(l) < Distance(l)) rejected = true;
  }

  std::optional<double> sensitivity;
  if (!rejected) sensitivity = co_await Sensitivity(l);
  if (!sensitivity && !initial) {
    ResetToBaseline(l);
    t_[i].EntryValue = V(l, i);
    co_await Apply(l);
  }
  co_return sensitivity;
}

// Finds the candidate's value for the target, bounded and kept acceptable; leaves the lane at it.
Task<bool> Search::Solve(Lane& l) {
  const int i = l.cell;
  CellDef& c = t_[i];
  ResetToBaseline(l);
  double best = V(l, i);
  double bestDistance = Distance(l);

  // Attempt A from the present value, then B from the top and C from the bottom of the bounds.
  if (V(l, i) == 0) {
    if (!co_await Try(l, NonZero(Base(l, i)))) {
      ResetToBaseline(l);
      co_return false;
    }
  }
  bool solved = co_await SecantSolve(l);
  const std::array<double, 2> starts{c.SolveMax, NonZero(c.SolveMin)};
  for (const double start : starts) {
    if (solved) break;
    ResetToBaseline(l);
    if (!co_await Try(l, start)) {
      ResetToBaseline(l);
      co_return false;
    }
    if (Distance(l) < bestDistance) {
      best = V(l, i);
      bestDistance = Distance(l);
    }
    solved = co_await SecantSolve(l);
  }
  if (!solved) {
    ResetToBaseline(l);
    c.EntryValue = best;
    if (NearlyEqual(best, Base(l, i))) co_return false;  // nothing better than the baseline
    if (!co_await Try(l, best)) {
      ResetToBaseline(l);
      co_return false;
    }
  }

  if (c.EntryValue < c.SolveMin || c.EntryValue > c.SolveMax) {
    ResetToBaseline(l);
    c.EntryValue = c.EntryValue < c.SolveMin ? c.SolveMin : c.SolveMax;
    if (!co_await Try(l, c.EntryValue)) {
      ResetToBaseline(l);
      co_return false;
    }
  }
  if (TrialRejected(l)) {
    if (!co_await BisectToLimit(l, Base(l, i), c.EntryValue)) {
      ResetToBaseline(l);
      co_return false;
    }
  }
  co_return true;
}

Task<bool> Search::SecantSolve(Lane& l) {
  const int i = l.cell;
  CellDef& c = t_[i];
  double d = 0;
  int iterations = 0;
  do {
    const double x0 = V(l, i);
    const double y0 = Reached(l);
    if (x0 == 0) co_return false;
    if (!co_await Try(l, x0 * 1.0025)) co_return false;
    const double x1 = V(l, i);
    const double y1 = Reached(l);
    const double e = y0 + (y0 - y1) * x0 / (x1 - x0);
    const double f = ((y1 - y0 * x1 / x0) / (x1 / x0 - 1) + y0) / x0;
    const double next = (wanted_ - e) / f;
    if (!std::isfinite(e) || !std::isfinite(f) || f == 0 || !std::isfinite(next)) co_return false;
    c.EntryValue = next;
    if (!co_await Try(l, next)) co_return false;
    d = Distance(l);
    ++iterations;
  } while (d >= 0.00001 && iterations < 50);
  co_return d < 0.00001 && iterations <= 49 && d <= BaselineDistance(l);
}

bool Search::TrialRejected(const Lane& l) {
  if (t_.ValuesDiffer(V(l, l.cell), t_[l.cell].EntryValue, l.cell)) return true;  // the calculation moved it
  if (!l.atBaseline) {
    // Every lane's check at once, once per batch: the lanes' values stay as the batch left them.
    if (checkedBatch_ != batches_) {
      outside_ = OutsideLimits(lanes_, minLanes_, maxLanes_, t_.CellCount());
      checkedBatch_ = batches_;
    }
    return outside_[l.index] != 0;
  }
  bool outside = false;
  for (int k = 1; k <= t_.CellCount(); ++k) {
    // Both comparisons every time, without a branch.
    outside |= static_cast<int>(V(l, k) < min_[static_cast<unsigned>(k)]) |
               static_cast<int>(V(l, k) > max_[static_cast<unsigned>(k)]);
  }
  return outside;
}

// Pulls the solution back towards the baseline to the last value that keeps the model acceptable,
// then just under half a unit of the cell's precision further.
Task<bool> Search::BisectToLimit(Lane& l, double good, double bad) {
  CellDef& c = t_[l.cell];
  for (int halvings = 0; std::fabs(bad - good) >= 0.0005; ++halvings) {
    if (halvings == 99) co_return false;
    const double mid = (good + bad) / 2;
    c.EntryValue = mid;
    if (!co_await Try(l, mid)) co_return false;
    (TrialRejected(l) ? bad : good) = mid;
  }
  const double base = Base(l, l.cell);
  const double direction = (c.EntryValue > base) - (c.EntryValue < base);
  c.EntryValue -= direction * (c.Has(flags::TwoDecimals) ? 0.0049 : 0.49);
  co_return true;
}

// The change of the target for a 1 % change of the candidate (of the growth factor for the
// increases). The baselines it moves are put back before it returns.
Task<std::optional<double>> Search::Sensitivity(Lane& l) {
  const int i = l.cell;
  const bool increase = IsIncreasePercentage(i);
  bool ok = true;
  if ((!increase && Base(l, i) == 0) || (increase && Base(l, i) == -100)) {
    SetBase(l, i, 1);
    ok = co_await Try(l, 1);
    SetBase(l, target_, V(l, target_));
    ResetToBaseline(l);
  }
  const double base = Base(l, i);
  if (ok) ok = co_await Try(l, increase ? (base + 100) * 101 / 100 - 100 : base * 101 / 100);
  const double change = V(l, target_) - Base(l, target_);
  l.moved = 0;
  ResetToBaseline(l);
  if (!ok || !std::isfinite(change)) co_return std::nullopt;
  co_return change;
}

}  // namespace

void SolveTarget(Model& model, bool initial) { Search(model).Run(initial); }

void UseStartGuess(StartGuess guess) { startGuess = guess; }

}  // namespace keldray
