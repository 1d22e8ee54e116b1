#include "target/target_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

#include "model/model.h"
#include "target/numeric.h"

namespace keldray {

namespace {

bool IsIncreasePercentage(int cell) { return cell == kRevenueVolumeIncreasePct || cell == kRevenuePriceIncreasePct; }

// One search for the current target. Failed calculations are failed attempts, never messages.
//
// The search keeps the values, baselines and limits in arrays of their own, side by side, and runs
// the driver adjustment and the pass on them: a reset is one small copy, the limit check a tight
// loop. The table gets the values back at the end.
class Search {
 public:
  explicit Search(Model& model)
      : m_(model), t_(model.cells), list_(model.Target), target_(list_.cell), wanted_(list_.value) {
    for (int i = 0; i < kTableSize; ++i) {
      v_[static_cast<unsigned>(i)] = t_[i].Value;
      base_[static_cast<unsigned>(i)] = t_[i].BaseValue;
      min_[static_cast<unsigned>(i)] = t_[i].MinValue;
      max_[static_cast<unsigned>(i)] = t_[i].MaxValue;
    }
  }

  void Run(bool initial);

 private:
  double& V(int cell) { return v_[static_cast<unsigned>(cell)]; }
  double V(int cell) const { return v_[static_cast<unsigned>(cell)]; }
  double Base(int cell) const { return base_[static_cast<unsigned>(cell)]; }
  void SetBase(int cell, double value) { t_[cell].BaseValue = base_[static_cast<unsigned>(cell)] = value; }

  double Reached() const { return V(target_); }
  double Distance() const { return std::fabs(wanted_ - Reached()); }
  double BaselineDistance() const { return std::fabs(wanted_ - Base(target_)); }

  // One right after another is skipped.
  void ResetToBaseline() {
    if (atBaseline_) return;
    v_ = base_;
    atBaseline_ = true;
  }
  bool Try(int i, double value) {
    V(i) = value;
    return Apply(i);
  }
  bool Apply(int i);
  // Hands the values to the table once the search is over.
  void StoreValues() {
    for (int i = 1; i <= t_.CellCount(); ++i) t_[i].Value = V(i);
  }

  bool ShouldTry(int i, bool initial, int& slot) const;
  bool Solve(int i);  // false: rejected
  bool SecantSolve(int i);
  bool TrialRejected(int i) const;
  bool BisectToLimit(int i, double good, double bad);
  std::optional<double> Sensitivity(int i);
  void ScaleScores();
  void SortCandidates();

  Model& m_;
  CellTable& t_;
  TargetList& list_;
  const int target_;
  const double wanted_;
  bool atBaseline_ = false;
  CellValues v_{};
  CellValues base_{};
  CellValues min_{};
  CellValues max_{};
};
// The silent entry of ApplyEntry, on the search's own values.
bool Search::Apply(int i) {
  atBaseline_ = false;
  if (!AdjustDriver(v_, i, m_.DataEntryMode)) return false;
  ++m_.CalculationPasses;
  return Recalculate(v_, m_.DataEntryMode) == 0;
}

bool Search::ShouldTry(int i, bool initial, int& slot) const {
  if (initial) {
    return V(i) != 0 || IsIncreasePercentage(i) || t_[target_].Has(flags::SumTarget);
  }
  for (int k = 1; k <= list_.count; ++k) {
    if (list_.cells[k] == i) {
      slot = k;
      return true;
    }
  }
  return false;
}

void Search::Run(bool initial) {
  list_.topScore = 0;
  for (int i = 1; i <= t_.CellCount(); ++i) {
    if ((t_[i].Marks & marks::Candidate) == 0) continue;
    t_[i].Marks &= ~marks::Partial;
    int slot = 0;
    if (!ShouldTry(i, initial, slot)) continue;

    bool rejected = !Solve(i);

    // Partial reach: the candidate gets only part of the way, or even moves the target away.
    const double wantedShown = t_.RoundToCellPrecision(wanted_, target_);
    if (!NearlyEqual(wantedShown, t_.RoundToCellPrecision(Reached(), target_))) {
      t_[i].Marks |= marks::Partial;
      if (BaselineDistance() < Distance()) rejected = true;
    }

    std::optional<double> sensitivity;
    if (!rejected) sensitivity = Sensitivity(i);
    if (sensitivity) {
      if (initial) {
        if (list_.count == kMaxCandidates) continue;
        slot = ++list_.count;
      }
      list_.cells[slot] = i;
      list_.scores[slot] = std::fabs(*sensitivity);
      list_.topScore = Larger(list_.scores[slot], list_.topScore);
    } else if (!initial) {
      ResetToBaseline();
      t_[i].EntryValue = V(i);
      Apply(i);
      list_.scores[slot] = 0;
    }
  }
  ResetToBaseline();
  StoreValues();
  ScaleScores();
  if (initial) SortCandidates();
}

// Finds i's value for the target, bounded and kept acceptable; leaves the model at that value.
bool Search::Solve(int i) {
  CellDef& c = t_[i];
  ResetToBaseline();
  double best = V(i);
  double bestDistance = Distance();

  // Attempt A from the present value, then B from the top and C from the bottom of the bounds.
  if (V(i) == 0 && !Try(i, NonZero(c.BaseValue))) {
    ResetToBaseline();
    return false;
  }
  bool solved = SecantSolve(i);
  for (const double start : {c.SolveMax, NonZero(c.SolveMin)}) {
    if (solved) break;
    ResetToBaseline();
    if (!Try(i, start)) {
      ResetToBaseline();
      return false;
    }
    if (Distance() < bestDistance) {
      best = V(i);
      bestDistance = Distance();
    }
    solved = SecantSolve(i);
  }
  if (!solved) {
    ResetToBaseline();
    c.EntryValue = best;
    if (NearlyEqual(best, c.BaseValue)) return false;  // nothing better than the baseline
    if (!Try(i, best)) {
      ResetToBaseline();
      return false;
    }
  }

  if (c.EntryValue < c.SolveMin || c.EntryValue > c.SolveMax) {
    ResetToBaseline();
    c.EntryValue = c.EntryValue < c.SolveMin ? c.SolveMin : c.SolveMax;
    if (!Try(i, c.EntryValue)) {
      ResetToBaseline();
      return false;
    }
  }
  if (TrialRejected(i) && !BisectToLimit(i, c.BaseValue, c.EntryValue)) {
    ResetToBaseline();
    return false;
  }
  return true;
}

bool Search::SecantSolve(int i) {
  CellDef& c = t_[i];
  double d = 0;
  int iterations = 0;
  do {
    const double x0 = V(i);
    const double y0 = Reached();
    if (x0 == 0 || !Try(i, x0 * 1.0025)) return false;
    const double x1 = V(i);
    const double y1 = Reached();
    const double e = y0 + (y0 - y1) * x0 / (x1 - x0);
    const double f = ((y1 - y0 * x1 / x0) / (x1 / x0 - 1) + y0) / x0;
    const double next = (wanted_ - e) / f;
    if (!std::isfinite(e) || !std::isfinite(f) || f == 0 || !std::isfinite(next)) return false;
    c.EntryValue = next;
    if (!Try(i, next)) return false;
    d = Distance();
    ++iterations;
  } while (d >= 0.00001 && iterations < 50);
  return d < 0.00001 && iterations <= 49 && d <= BaselineDistance();
}

bool Search::TrialRejected(int i) const {
  if (t_.ValuesDiffer(V(i), t_[i].EntryValue, i)) return true;  // the calculation moved the variable
  bool outside = false;
  for (int k = 1; k <= t_.CellCount(); ++k)
    outside |= (V(k) < min_[static_cast<unsigned>(k)]) | (V(k) > max_[static_cast<unsigned>(k)]);
  return outside;
}

// Pulls the solution back towards the baseline to the last value that keeps the model acceptable,
// then just under half a unit of the cell's precision further.
bool Search::BisectToLimit(int i, double good, double bad) {
  CellDef& c = t_[i];
  for (int halvings = 0; std::fabs(bad - good) >= 0.0005; ++halvings) {
    if (halvings == 99) return false;
    const double mid = (good + bad) / 2;
    c.EntryValue = mid;
    if (!Try(i, mid)) return false;
    (TrialRejected(i) ? bad : good) = mid;
  }
  const double direction = (c.EntryValue > c.BaseValue) - (c.EntryValue < c.BaseValue);
  c.EntryValue -= direction * (c.Has(flags::TwoDecimals) ? 0.0049 : 0.49);
  return true;
}

// The change of the target for a 1 % change of i (of the growth factor for the increases).
std::optional<double> Search::Sensitivity(int i) {
  CellDef& c = t_[i];
  const double keptBase = c.BaseValue;
  const double keptTargetBase = Base(target_);
  auto restore = [&] {
    SetBase(i, keptBase);
    SetBase(target_, keptTargetBase);
    atBaseline_ = false;  // the baseline itself changed back
    ResetToBaseline();
  };

  const bool increase = IsIncreasePercentage(i);
  bool ok = true;
  if ((!increase && c.BaseValue == 0) || (increase && c.BaseValue == -100)) {
    SetBase(i, 1);
    ok = Try(i, 1);
    SetBase(target_, V(target_));
    ResetToBaseline();
  }
  ok = ok && Try(i, increase ? (c.BaseValue + 100) * 101 / 100 - 100 : c.BaseValue * 101 / 100);
  const double change = V(target_) - Base(target_);
  restore();
  if (!ok || !std::isfinite(change)) return std::nullopt;
  return change;
}

void Search::ScaleScores() {
  if (list_.topScore == 0) return;
  for (int k = 1; k <= list_.count; ++k) {
    // top x 999 / top need not come back to 999 exactly, and the floor would make it 998.
    if (list_.scores[k] == list_.topScore) {
      list_.scores[k] = 999;
      continue;
    }
    const double scaled = std::floor(list_.scores[k] * 999 / list_.topScore);
    if (std::isfinite(scaled)) list_.scores[k] = scaled;
  }
}

// Each cell's place in name order. Names are fixed by the cell table, so the order is worked out
// once; ties between equal scores, which are common, then cost an integer comparison.
const std::array<int, kTableSize>& NameRanks(const CellTable& t) {
  static const std::array<int, kTableSize> ranks = [&t] {
    std::array<int, kTableSize> cells{};
    std::iota(cells.begin(), cells.end(), 0);
    std::stable_sort(cells.begin() + 1, cells.begin() + t.CellCount() + 1,
                     [&t](int a, int b) { return t[a].NameField() < t[b].NameField(); });
    std::array<int, kTableSize> rank{};
    for (int place = 1; place <= t.CellCount(); ++place) rank[cells[place]] = place;
    return rank;
  }();
  return ranks;
}

// Highest score first; equal scores in name order. Scores are finite and every cell has its own
// rank, so the order is total and any sort gives the same list.
void Search::SortCandidates() {
  const std::array<int, kTableSize>& rank = NameRanks(t_);
  std::array<std::pair<double, int>, kMaxCandidates + 1> entries{};
  const int count = list_.count;
  for (int k = 1; k <= count; ++k) entries[static_cast<unsigned>(k)] = {list_.scores[k], list_.cells[k]};
  std::sort(entries.begin() + 1, entries.begin() + count + 1, [&rank](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return rank[static_cast<unsigned>(a.second)] < rank[static_cast<unsigned>(b.second)];
  });
  for (int k = 1; k <= count; ++k) std::tie(list_.scores[k], list_.cells[k]) = entries[static_cast<unsigned>(k)];
}

}  // namespace

void StartTargetFromEntry(Model& m, int cell) {
  CellTable& t = m.cells;
  TargetList& list = m.Target;
  list.cell = cell;
  list.value = t[cell].Value;
  m.host().SetBusyWindow(true);

  list.count = 0;
  for (int i = 1; i <= t.CellCount(); ++i) {
    CellDef& c = t[i];
    c.Marks &= ~(marks::Candidate | marks::Partial);
    if (c.Has(flags::Variable) && (c.SolveMask & t[cell].SolveMask) != 0) c.Marks |= marks::Candidate;
    c.EntryValue = c.BaseValue = c.Value;
  }
  t[cell].Value = t[cell].BaseValue = t[cell].SavedValue;
  m.ShowCell(cell);

  SolveTarget(m, true);
  m.host().SetBusyWindow(false);

  if (list.count > 0) {
    m.TargetMode = true;
    list.isNew = true;
    m.host().StateChanged();
    m.host().ShowTargetList(list);
    return;
  }
  m.Warn("There is no single variable, that is currently non-zero, which will help achieve your target.");
  t[cell].Value = t[cell].SavedValue;
  m.ShowCell(cell);
  m.host().RefocusCurrentCell();
}

void SolveTarget(Model& m, bool initial) { Search(m).Run(initial); }

void EndTargetMode(Model& m, bool cancel) {
  if (cancel) {
    m.SwapWithSaved(true);
  } else {
    m.ShowAllCells();
  }
  m.TargetMode = false;
  m.host().StateChanged();
  m.host().HideTargetList();
}

TargetChange ApplyTargetChange(Model& m, int cell, std::optional<double> typedChange) {
  CellTable& t = m.cells;
  CellDef& c = t[cell];
  m.Target.isNew = false;
  const double before = c.Value;
  if (!typedChange) {
    c.Value = c.EntryValue;
  } else {
    const double total = c.EntryValue - c.SavedValue;
    const double shown =
        t.RoundToCellPrecision(c.Value - c.SavedValue, cell) + t.RoundToCellPrecision(c.EntryValue - c.Value, cell);
    const double change = total != 0 && shown != 0 ? total * *typedChange / shown : *typedChange;
    c.Value = c.SavedValue + change;
  }
  if (m.CheckRange(cell)) {
    c.Value = before;
    return TargetChange::OutOfRange;
  }

  m.host().SetBusyWindow(true);
  TargetChange result = TargetChange::Applied;
  if (m.ApplyEntry(cell, Verify | KeepOnFailure)) {
    for (int i = 1; i <= t.CellCount(); ++i) t[i].BaseValue = t[i].EntryValue = t[i].Value;
    SolveTarget(m, false);
  } else {
    for (int i = 1; i <= t.CellCount(); ++i) t[i].Value = t[i].BaseValue;
    c.Value = before;
    result = TargetChange::Refused;
  }
  m.host().SetBusyWindow(false);
  return result;
}

}  // namespace keldray
