// Each candidate's own search, as a coroutine that stops at every trial (see lane_search.h).
#include <array>
#include <cmath>
#include <optional>

#include "target/lane_search.h"
#include "target/numeric.h"

namespace keldray {

// One candidate's whole search: its solution, partial mark and sensitivity; none when rejected.
Task<std::optional<double>> LaneSearch::Candidate(Lane& l, bool initial) {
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
Task<bool> LaneSearch::Solve(Lane& l) {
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

Task<bool> LaneSearch::SecantSolve(Lane& l) {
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

// Pulls the solution back towards the baseline to the last value that keeps the model acceptable,
// then just under half a unit of the cell's precision further.
Task<bool> LaneSearch::BisectToLimit(Lane& l, double good, double bad) {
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
Task<std::optional<double>> LaneSearch::Sensitivity(Lane& l) {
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

}  // namespace keldray
