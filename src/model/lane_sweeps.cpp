// Sweeps over every cell of all lanes at once (the limit check, the reset to a baseline), on
// pairs or, where the CPU has AVX2, on quads.
#include "model/lanes.h"

namespace keldray {

namespace {

// Notes in `into` the lanes where the cell is outside its limits.
template <class Block, class Mask>
[[gnu::always_inline]] inline void Check(const LaneValues& values, const LaneValues& min, const LaneValues& max,
                                         int cell, Mask& into) {
  const Block v = LoadLanes<Block>(values, cell);
  const Block low = LoadLanes<Block>(min, cell);
  const Block high = LoadLanes<Block>(max, cell);
  for (int k = 0; k < Block::kParts; ++k) {
    into.part[k] = into.part[k] | (v.part[k] < low.part[k]) | (v.part[k] > high.part[k]);
  }
}

template <class Block>
[[gnu::always_inline]] inline LaneMask Outside(const LaneValues& values, const LaneValues& min, const LaneValues& max,
                                               int count) {
  using Mask = LaneBlock<MaskOf<typename Block::Vector>>;
  // Two running results, cell by cell in turn, so that the checks need not wait for each other.
  Mask even = Broadcast<Mask>(0);
  Mask odd = Broadcast<Mask>(0);
  int cell = 1;
  for (; cell + 1 <= count; cell += 2) {
    Check<Block>(values, min, max, cell, odd);
    Check<Block>(values, min, max, cell + 1, even);
  }
  if (cell <= count) Check<Block>(values, min, max, cell, odd);
  const Mask outside = even | odd;
  LaneMask lanes;
  for (int lane = 0; lane < kLanes; ++lane) lanes.Mark(lane, outside[lane] != 0);
  return lanes;
}

template <class Block>
[[gnu::always_inline]] inline void Reset(LaneValues& values, const LaneValues& to, const LaneMask& lanes, int count) {
  const auto mask = AsMask<LaneBlock<MaskOf<typename Block::Vector>>>(lanes);
  for (int cell = 0; cell <= count; ++cell) {
    StoreLanes(values, cell, Select(mask, LoadLanes<Block>(to, cell), LoadLanes<Block>(values, cell)));
  }
}

[[gnu::flatten]] void ResetOnPairs(LaneValues& values, const LaneValues& to, LaneMask lanes, int count) {
  Reset<Lanes>(values, to, lanes, count);
}

[[gnu::flatten, gnu::target("avx2")]] void ResetOnQuads(LaneValues& values, const LaneValues& to, LaneMask lanes,
                                                        int count) {
  Reset<LaneBlock<LaneQuad>>(values, to, lanes, count);
}

}  // namespace

void ResetLanes(LaneValues& values, const LaneValues& to, LaneMask lanes, int count) {
  if (AvxLanesAvailable()) {
    ResetOnQuads(values, to, lanes, count);
  } else {
    ResetOnPairs(values, to, lanes, count);
  }
}

[[gnu::flatten]] LaneMask OutsideLimitsOnPairs(const LaneValues& values, const LaneValues& min, const LaneValues& max,
                                               int count) {
  return Outside<Lanes>(values, min, max, count);
}

[[gnu::flatten, gnu::target("avx2")]] LaneMask OutsideLimitsOnQuads(const LaneValues& values, const LaneValues& min,
                                                                    const LaneValues& max, int count) {
  return Outside<LaneBlock<LaneQuad>>(values, min, max, count);
}

LaneMask OutsideLimits(const LaneValues& values, const LaneValues& min, const LaneValues& max, int count) {
  return AvxLanesAvailable() ? OutsideLimitsOnQuads(values, min, max, count)
                             : OutsideLimitsOnPairs(values, min, max, count);
}

}  // namespace keldray
