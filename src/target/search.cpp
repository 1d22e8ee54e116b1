#include "target/search.h"

#include <cmath>

#include "target/lane_search.h"
#include "target/numeric.h"

namespace keldray {

LaneSearch::LaneSearch(Model& model)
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
bool LaneSearch::ShouldTry(const CellValues& values, int i, bool initial, int& slot) const {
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

void LaneSearch::Start(Lane& l, int i, bool initial) {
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

void LaneSearch::Finish(Lane& l) {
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
void LaneSearch::Drive(Refill refill) {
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
void LaneSearch::RunBatch() {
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
void LaneSearch::Run(bool initial) {
  list_.topScore = 0;
  int next = 1;
  auto startNext = [&](Lane& l) {
    while (l.cell == 0 && next <= t_.CellCount()) {
      const int i = next++;
      if ((t_[i].Marks & marks::Candidate) == 0) continue;
      t_[i].Marks &= ~marks::Partial;
      if (ShouldTry(base_, i, initial, found_[static_cast<unsigned>(i)].slot)) Start(l, i, initial);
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

bool LaneSearch::TrialRejected(const Lane& l) {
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
    outside |= (V(l, k) < min_[static_cast<unsigned>(k)]) | (V(l, k) > max_[static_cast<unsigned>(k)]);
  }
  return outside;
}

void RunSearch(Model& model, bool initial) { LaneSearch(model).Run(initial); }

}  // namespace keldray
