#pragma once

// Several independent sets of cell values side by side, one per lane, so that one run of the
// calculation steps serves several target-solver trials at once. Each lane's arithmetic is the
// scalar arithmetic to the bit: IEEE operations element by element, in the same order, with no
// contraction (the whole program is built with -ffp-contract=off).

#include <array>

#include "model/calculation.h"

// Every function taking or returning lanes is inline or in one program built with the same
// flags, so the note that a 32-byte vector's calling convention differs with AVX is moot here.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace keldray {

inline constexpr int kLanes = 4;

// The lanes as CPU vectors: pairs work on every x86-64; quads need AVX2 (wider vectors without
// it are taken apart lane by lane).
using LanePair = double __attribute__((vector_size(2 * sizeof(double))));
using LaneQuad = double __attribute__((vector_size(4 * sizeof(double))));
// What comparing two such vectors gives: per lane all bits set for true, 0 for false.
template <class Vec>
using MaskOf = decltype(Vec{} == Vec{});

// kLanes values (or masks) as vectors of type Vec. Every block has the same size and layout.
template <class Vec>
struct alignas(kLanes * sizeof(double)) LaneBlock {
  using Vector = Vec;
  static constexpr int kWidth = sizeof(Vec) / sizeof(double);
  static constexpr int kParts = kLanes / kWidth;
  Vec part[kParts];

  auto operator[](int lane) const { return part[lane / kWidth][lane % kWidth]; }
  // For masks: sets or clears every bit of the lane.
  void Mark(int lane, bool on) { part[lane / kWidth][lane % kWidth] = on ? -1 : 0; }
};

// Lane by lane. Always inlined, and written without lambdas: a pass is a long straight line of
// these, and a call that passes quads between code built with and without AVX (as unoptimised
// builds would make) breaks the calling convention.
template <class Block, class T>
[[gnu::always_inline]] inline Block Broadcast(T x) {
  Block r;
  for (auto& p : r.part) p = decltype(r.part[0] + x){} + x;
  return r;
}

#define KELDRAY_LANE_OPERATOR(op)                                                                        \
  template <class V>                                                                                     \
  [[gnu::always_inline]] inline LaneBlock<V> operator op(const LaneBlock<V>& a, const LaneBlock<V>& b) { \
    LaneBlock<V> r;                                                                                      \
    for (int k = 0; k < LaneBlock<V>::kParts; ++k) r.part[k] = a.part[k] op b.part[k];                   \
    return r;                                                                                            \
  }                                                                                                      \
  template <class V>                                                                                     \
  [[gnu::always_inline]] inline LaneBlock<V> operator op(const LaneBlock<V>& a, double b) {              \
    return a op Broadcast<LaneBlock<V>>(b);                                                              \
  }                                                                                                      \
  template <class V>                                                                                     \
  [[gnu::always_inline]] inline LaneBlock<V> operator op(double a, const LaneBlock<V>& b) {              \
    return Broadcast<LaneBlock<V>>(a) op b;                                                              \
  }
KELDRAY_LANE_OPERATOR(+)
KELDRAY_LANE_OPERATOR(-)
KELDRAY_LANE_OPERATOR(*)
KELDRAY_LANE_OPERATOR(/)
#undef KELDRAY_LANE_OPERATOR

template <class V>
[[gnu::always_inline]] inline LaneBlock<MaskOf<V>> operator==(const LaneBlock<V>& a, double b) {
  LaneBlock<MaskOf<V>> r;
  for (int k = 0; k < LaneBlock<V>::kParts; ++k) r.part[k] = a.part[k] == b;
  return r;
}
template <class M>
[[gnu::always_inline]] inline LaneBlock<M> operator&(const LaneBlock<M>& a, const LaneBlock<M>& b) {
  LaneBlock<M> r;
  for (int k = 0; k < LaneBlock<M>::kParts; ++k) r.part[k] = a.part[k] & b.part[k];
  return r;
}
template <class M>
[[gnu::always_inline]] inline LaneBlock<M> operator|(const LaneBlock<M>& a, const LaneBlock<M>& b) {
  LaneBlock<M> r;
  for (int k = 0; k < LaneBlock<M>::kParts; ++k) r.part[k] = a.part[k] | b.part[k];
  return r;
}
template <class M>
[[gnu::always_inline]] inline LaneBlock<M> operator~(const LaneBlock<M>& a) {
  LaneBlock<M> r;
  for (int k = 0; k < LaneBlock<M>::kParts; ++k) r.part[k] = ~a.part[k];
  return r;
}

// Per lane: `yes` where the mask is set, else `no`, by bit operations (a vector ?: on 64-bit
// masks is taken apart lane by lane without SSE4). A cast between vectors of one size keeps the
// bits; unlike std::bit_cast it is no function call, which would pass quads between code built
// with and without AVX (in unoptimised builds).
template <class V>
[[gnu::always_inline]] inline LaneBlock<V> Select(const LaneBlock<MaskOf<V>>& mask, const LaneBlock<V>& yes,
                                                  const LaneBlock<V>& no) {
  using M = MaskOf<V>;
  LaneBlock<V> r;
  for (int k = 0; k < LaneBlock<V>::kParts; ++k) {
    r.part[k] = (V)((mask.part[k] & (M)yes.part[k]) | (~mask.part[k] & (M)no.part[k]));
  }
  return r;
}
template <class M>
[[gnu::always_inline]] inline bool AnyLane(const LaneBlock<M>& mask) {
  M any = mask.part[0];
  for (int k = 1; k < LaneBlock<M>::kParts; ++k) any |= mask.part[k];
  bool set = false;
  for (int i = 0; i < LaneBlock<M>::kWidth; ++i) set |= any[i] != 0;
  return set;
}

// Zero guard on every lane, as Guard on one value.
template <class V>
[[gnu::always_inline]] inline LaneBlock<V> Guard(const LaneBlock<V>& divisor, const LaneBlock<V>& quotient) {
  return Select(divisor == 0, LaneBlock<V>{}, quotient);
}

using Lanes = LaneBlock<LanePair>;
using LaneMask = LaneBlock<MaskOf<LanePair>>;
using LaneStatus = std::array<CalcStatus, kLanes>;

// The cells' values, each cell holding one value per lane.
using LaneValues = std::array<Lanes, kTableSize>;
[[gnu::always_inline]] inline Lanes& ValueOf(LaneValues& values, int cell) {
  return values[static_cast<unsigned>(cell)];
}

// A cell's lanes are read and written as Block's own vectors (the cells are aligned for the
// widest), so that quads move as one vector each.
template <class Block>
[[gnu::always_inline]] inline Block LoadLanes(const LaneValues& values, int cell) {
  const auto* from = reinterpret_cast<const typename Block::Vector*>(&values[static_cast<unsigned>(cell)]);
  Block value;
  for (int k = 0; k < Block::kParts; ++k) value.part[k] = from[k];
  return value;
}
template <class Block>
[[gnu::always_inline]] inline void StoreLanes(LaneValues& values, int cell, const Block& value) {
  auto* to = reinterpret_cast<typename Block::Vector*>(&values[static_cast<unsigned>(cell)]);
  for (int k = 0; k < Block::kParts; ++k) to[k] = value.part[k];
}

// The lanes of a mask as Mask's own vectors.
template <class Mask>
[[gnu::always_inline]] inline Mask AsMask(const LaneMask& lanes) {
  const auto* from = reinterpret_cast<const typename Mask::Vector*>(&lanes);
  Mask mask;
  for (int k = 0; k < Mask::kParts; ++k) mask.part[k] = from[k];
  return mask;
}

// One lane of such values, seen as a single set of cell values.
struct LaneColumn {
  LaneValues& values;
  int lane;
};
inline double& ValueOf(LaneColumn& column, int cell) {
  // A vector shares its element type's aliasing, so its elements may be reached as doubles.
  return reinterpret_cast<double*>(&column.values[static_cast<unsigned>(cell)])[column.lane];
}

// Either pass on the lanes set in `active`: each such lane gets exactly what Recalculate gives on
// its values alone, status included; a lane that fails keeps the values of its earlier steps and
// its old values for later ones. Lanes not active are left as they are. Runs on quads where the
// CPU has AVX2, else on pairs; both are the same steps and give the same bits.
LaneStatus Recalculate(LaneValues& values, bool entryMode, LaneMask active);
// Each way on its own, for the tests. RecalculateOnQuads needs AvxLanesAvailable().
LaneStatus RecalculateOnPairs(LaneValues& values, bool entryMode, LaneMask active);
LaneStatus RecalculateOnQuads(LaneValues& values, bool entryMode, LaneMask active);
bool AvxLanesAvailable();

// Per lane: whether any of cells 1..count is below its minimum or above its maximum (min and max
// hold each cell's limit in every lane).
LaneMask OutsideLimits(const LaneValues& values, const LaneValues& min, const LaneValues& max, int count);
LaneMask OutsideLimitsOnPairs(const LaneValues& values, const LaneValues& min, const LaneValues& max, int count);
LaneMask OutsideLimitsOnQuads(const LaneValues& values, const LaneValues& min, const LaneValues& max, int count);

// Copies cells 0..count of `to` into the lanes set in `lanes`.
void ResetLanes(LaneValues& values, const LaneValues& to, LaneMask lanes, int count);

bool SplitRevenue(LaneColumn& values);
// The driver adjustment on one lane (defined with the others, in the entry logic).
bool AdjustDriver(LaneColumn values, int cell, bool dataEntryMode);

}  // namespace keldray
