#pragma once

// The search behind RunSearch, shared by its two files: search.cpp runs the lanes and batches,
// candidate_search.cpp holds each candidate's own search.

#include <array>
#include <coroutine>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/lanes.h"
#include "model/model.h"
#include "target/task.h"

namespace keldray {

inline bool IsIncreasePercentage(int cell) {
  return cell == kRevenueVolumeIncreasePct || cell == kRevenuePriceIncreasePct;
}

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

// One search for the current target. Failed calculations are failed attempts, never messages.
class LaneSearch {
 public:
  explicit LaneSearch(Model& model);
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

// The list's scores scaled to 0..999 against the top score.
void ScaleScores(TargetList& list);
// Highest score first, equal scores in name order.
void SortCandidates(TargetList& list, const CellTable& t);

}  // namespace keldray
