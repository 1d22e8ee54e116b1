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
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
// Per lane: all bits set for true, 0 for false (what comparing lanes gives).
using LaneMask = long long __attribute__((vector_size(kLanes * sizeof(long long))));
using LaneStatus = std::array<CalcStatus, kLanes>;

// Zero guard on every lane, as Guard on one value.
inline Lanes Guard(Lanes divisor, Lanes quotient) { return divisor == 0 ? Lanes{} : quotient; }

// The cells' values, each cell holding one value per lane.
using LaneValues = std::array<Lanes, kTableSize>;
inline Lanes& ValueOf(LaneValues& values, int cell) { return values[static_cast<unsigned>(cell)]; }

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
// its old values for later ones. Lanes not active are left as they are.
LaneStatus Recalculate(LaneValues& values, bool entryMode, LaneMask active);

bool SplitRevenue(LaneColumn& values);
// The driver adjustment on one lane (defined with the others, in the entry logic).
bool AdjustDriver(LaneColumn values, int cell, bool dataEntryMode);

}  // namespace keldray
