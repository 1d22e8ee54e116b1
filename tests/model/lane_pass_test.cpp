// The passes and the driver adjustment on lanes give every lane exactly what the one-model versions
// give on that lane's values alone: every value to the bit, and the same status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/lanes.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/seeded_random.h"
#include "support/silent_host.h"

namespace keldray {
namespace {

using Random = testing::SeededRandom;

// Mostly a plausible model moved about, sometimes the values that make steps fail or guards bite.
CellValues RandomValues(const CellValues& plausible, Random& random) {
  // Zeros of both signs, a plain negative, values at both ends of the double range down to the
  // smallest subnormal, 1e154 whose square is near the largest double, infinity and NaN.
  static constexpr double kEdges[] = {0,
                                      -0.0,
                                      -100,
                                      1e308,
                                      -1e308,
                                      1e-308,
                                      5e-324,
                                      1e154,
                                      -1e154,
                                      std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};
  CellValues v = plausible;
  // There are no edges when the first draw is 0; otherwise there are as many as the second draw,
  // which may itself be 0.
  const int edges = random.Below(4) == 0 ? 0 : random.Below(4);
  // Cell 0 keeps its plausible value; only cells 1 onward are moved.
  for (int cell = 1; cell < kTableSize; ++cell) {
    // Worked: with a draw under 2^20, divided by 2^19 it spans 0 to just under 2, so the factor
    // runs from 0.25 to just under 2.25. A draw of 2^19 gives 1.25.
    const double factor = 0.25 + static_cast<double>(random.Below(1 << 20)) / (1 << 19);
    // One draw in eight also flips the sign.
    v[static_cast<unsigned>(cell)] *= random.Below(8) == 0 ? -factor : factor;
  }
  for (int n = 0; n < edges; ++n) {
    // Edge values land only on cells 1 to kCellCount, and the same cell may be hit twice.
    v[static_cast<unsigned>(1 + random.Below(kCellCount))] = kEdges[random.Below(std::size(kEdges))];
  }
  return v;
}

// Compared byte by byte, so a NaN matches the same NaN and 0.0 differs from -0.0.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class LanePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Model model(host_);
    testing::LoadRealisticModel(model);
    // The realistic model is read once; every random lane is a perturbation of these values.
    for (int cell = 0; cell < kTableSize; ++cell) plausible_[static_cast<unsigned>(cell)] = model.cells[cell].Value;
  }

  // Fills every lane with its own random values; returns them.
  std::array<CellValues, kLanes> Fill(LaneValues& lanes) {
    std::array<CellValues, kLanes> each{};
    // Each lane is written through its LaneColumn, and the same values are kept in `each` for the
    // one-model run.
    for (int lane = 0; lane < kLanes; ++lane) {
      each[static_cast<unsigned>(lane)] = RandomValues(plausible_, random_);
      LaneColumn column{lanes, lane};
      for (int cell = 0; cell < kTableSize; ++cell)
        ValueOf(column, cell) = each[static_cast<unsigned>(lane)][static_cast<unsigned>(cell)];
    }
    return each;
  }

  // How many cells of the lane differ from `expected` in their bits.
  static int Differing(LaneValues& lanes, int lane, const CellValues& expected) {
    LaneColumn column{lanes, lane};
    int differing = 0;
    // The count starts at index 0, so cell 0 is compared too.
    for (int cell = 0; cell < kTableSize; ++cell)
      differing += !SameBits(ValueOf(column, cell), expected[static_cast<unsigned>(cell)]);
    return differing;
  }

  testing::SilentHost host_;
  CellValues plausible_{};
  // A fixed seed: every run draws the same lanes, so a failing round can be repeated.
  Random random_{4711};
};

// Both ways of running the lanes: on pairs everywhere, on quads where the CPU has AVX2.
class LanePassWayTest : public LanePassTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LanePassWayTest, EveryLaneGetsTheScalarPassToTheBit) {
  const bool quads = GetParam();
  // The quad way needs AVX2, so on other CPUs it is skipped rather than failed.
  if (quads && !AvxLanesAvailable()) GTEST_SKIP() << "this CPU has no AVX2";
  int failures[2] = {0, 0};
  for (const bool entryMode : {false, true}) {
    for (int round = 0; round < 20000; ++round) {
      LaneValues lanes{};
      std::array<CellValues, kLanes> expected = Fill(lanes);
      // Some lanes sit out: they must be left exactly as they were.
      LaneMask active = Broadcast<LaneMask>(0);
      std::array<bool, kLanes> on{};
      for (int lane = 0; lane < kLanes; ++lane) {
        // A lane sits out when its draw is 0.
        on[static_cast<unsigned>(lane)] = random_.Below(5) != 0;
        active.Mark(lane, on[static_cast<unsigned>(lane)]);
      }
      const LaneStatus status =
          quads ? RecalculateOnQuads(lanes, entryMode, active) : RecalculateOnPairs(lanes, entryMode, active);
      for (int lane = 0; lane < kLanes; ++lane) {
        const auto l = static_cast<unsigned>(lane);
        // A lane that sits out has its status compared with itself, so only its values are
        // checked, and they must still equal the untouched fill.
        const CalcStatus want = on[l] ? Recalculate(expected[l], entryMode) : status[l];
        ASSERT_EQ(status[l], want) << "round " << round << " lane " << lane;
        ASSERT_EQ(Differing(lanes, lane, expected[l]), 0) << "round " << round << " lane " << lane;
        // The bool picks the counter: 0 for normal mode and 1 for data entry mode.
        failures[entryMode] += want != 0;
      }
    }
  }
  // The edge values made steps fail in both passes, so failing lanes were compared too.
  EXPECT_GT(failures[0], 1000);
  EXPECT_GT(failures[1], 1000);
}

TEST_P(LanePassWayTest, LimitCheckFindsExactlyTheLanesOutside) {
  const bool quads = GetParam();
  if (quads && !AvxLanesAvailable()) GTEST_SKIP() << "this CPU has no AVX2";
  Model model(host_);
  LaneValues min{}, max{};
  for (int cell = 0; cell < kTableSize; ++cell) {
    // The limits of a freshly built model, broadcast so every lane is checked against the same
    // bounds.
    min[static_cast<unsigned>(cell)] = Broadcast<Lanes>(model.cells[cell].MinValue);
    max[static_cast<unsigned>(cell)] = Broadcast<Lanes>(model.cells[cell].MaxValue);
  }
  int outsideLanes = 0;
  for (int round = 0; round < 5000; ++round) {
    // The realistic model, within every limit, in each lane; then a value just past a limit, on
    // it, or NaN (never outside), in some lanes.
    LaneValues lanes{};
    std::array<CellValues, kLanes> each{};
    for (int lane = 0; lane < kLanes; ++lane) {
      each[static_cast<unsigned>(lane)] = plausible_;
      LaneColumn column{lanes, lane};
      for (int cell = 0; cell < kTableSize; ++cell) ValueOf(column, cell) = plausible_[static_cast<unsigned>(cell)];
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      if (random_.Below(2) == 0) continue;
      const int cell = 1 + random_.Below(kCellCount);
      // Each limit itself, one step past each limit, and NaN. Only the two nextafter values are
      // outside, because the limits are inclusive and every comparison with NaN is false.
      const double edges[] = {
          model.cells[cell].MinValue, model.cells[cell].MaxValue, std::nextafter(model.cells[cell].MinValue, -1e308),
          std::nextafter(model.cells[cell].MaxValue, 1e308), std::numeric_limits<double>::quiet_NaN()};
      const double v = edges[random_.Below(std::size(edges))];
      each[static_cast<unsigned>(lane)][static_cast<unsigned>(cell)] = v;
      LaneColumn column{lanes, lane};
      ValueOf(column, cell) = v;
    }
    const LaneMask outside =
        quads ? OutsideLimitsOnQuads(lanes, min, max, kCellCount) : OutsideLimitsOnPairs(lanes, min, max, kCellCount);
    for (int lane = 0; lane < kLanes; ++lane) {
      bool want = false;
      for (int cell = 1; cell <= kCellCount; ++cell) {
        const double v = each[static_cast<unsigned>(lane)][static_cast<unsigned>(cell)];
        // The one-model reference: a lane is outside only when some value is strictly below its
        // minimum or above its maximum.
        want |= v < model.cells[cell].MinValue || v > model.cells[cell].MaxValue;
      }
      // A lane outside has all bits set in the mask, which reads as -1; a lane inside reads 0.
      ASSERT_EQ(outside[lane], want ? -1 : 0) << "round " << round << " lane " << lane;
      outsideLanes += want;
    }
  }
  // Both answers came up often.
  EXPECT_GT(outsideLanes, 2000);
  EXPECT_LT(outsideLanes, 8000);
}

// Names the two instances "Pairs" and "Quads" instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(Ways, LanePassWayTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Quads" : "Pairs"; });

TEST_F(LanePassTest, DriverAdjustmentOnALaneIsTheOneOnItsValues) {
  const int drivers[] = {kRevenuePriceIncreasePct,
                         kRevenue,
                         kVariableCOGS,
                         kVariableExpenses,
                         kDebtors,
                         kRawMaterials,
                         kWorkInProgress,
                         kFinishedGoods,
                         kTradeCreditors,
                         kOtherCreditors,
                         kDividends,
                         kInterest,
                         kTax,
                         kContributionPct,
                         kPeriodsPerYear,
                         kTimePeriod,
                         kFixedCOGS};
  for (int round = 0; round < 4000; ++round) {
    LaneValues lanes{};
    std::array<CellValues, kLanes> expected = Fill(lanes);
    // One entry-mode draw is shared by every lane in a round.
    const bool entryMode = random_.Below(2) == 1;
    for (int lane = 0; lane < kLanes; ++lane) {
      const auto l = static_cast<unsigned>(lane);
      // Each lane adjusts its own randomly picked cell.
      const int cell = drivers[random_.Below(std::size(drivers))];
      // The one-model adjustment runs first on that lane's copy. The lane check follows its own
      // adjustment, so a stray write into another lane shows up when that lane is checked.
      const bool want = AdjustDriver(expected[l], cell, entryMode);
      ASSERT_EQ(AdjustDriver(LaneColumn{lanes, lane}, cell, entryMode), want) << "cell " << cell;
      ASSERT_EQ(Differing(lanes, lane, expected[l]), 0) << "round " << round << " cell " << cell;
    }
  }
}

}  // namespace
}  // namespace keldray
