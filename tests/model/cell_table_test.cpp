/*
 * Checks the cell definitions built by BuildCellTable: padded names, flags, limits, file numbers,
 * window boxes, and the bitmasks that link each cell to the formulas using it. It also checks that
 * ClearCellTable resets definitions, that RoundToCellPrecision and CellDiffers work at each cell's
 * decimals, and that Model::AcceptRevenueIncrease folds an increase into the base.
 */
#include "model/cell_table.h"

#include <gtest/gtest.h>

#include <set>

#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

class CellTableTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildCellTable(cells); }
  CellTable cells;
};

TEST_F(CellTableTest, BuildsTheCellList) {
  // Cells are numbered 1 to kCellCount; slot 0 stays empty with no flags.
  EXPECT_EQ(cells.CellCount(), 83);
  const CellDef& revenue = cells[kRevenue];
  EXPECT_EQ(revenue.NameField(), "Revenue                                 ");
  EXPECT_EQ(revenue.TrimmedName(), "Revenue");
  EXPECT_EQ(revenue.Flags, 0x208001u);
  EXPECT_EQ(revenue.MinValue, 0);
  EXPECT_EQ(revenue.SolveMask, 0xfedfffu);
  EXPECT_EQ(revenue.FileNumber, 55);
  EXPECT_EQ(revenue.BoxFA, 22);
  EXPECT_EQ(revenue.BoxFB, 2);
  EXPECT_EQ(revenue.BoxFC, 4);
  EXPECT_EQ(revenue.BoxFG, -1);
  EXPECT_EQ(cells[kVariableCOGSPct].MaxValue, 200);
  EXPECT_EQ(cells[kDebtorsDays].SolveMax, 365);
  EXPECT_EQ(cells[kVolumeRevenue].TrimmedName(), "VOLUME REVENUE");
  for (int cell = 1; cell <= kCellCount; ++cell) {
    EXPECT_NE(cells[cell].Flags, 0u) << cell;
    EXPECT_EQ(cells[cell].BoxFH, -1) << cell;
    EXPECT_EQ(cells[cell].Value, 0) << cell;
  }
  EXPECT_EQ(cells[0].Flags, 0u);
}

// 83 distinct file numbers from 0 to 82 means each number is used exactly once. The nine listed
// cells have no main-window box, and each other cell owns a box no other cell shares.
TEST_F(CellTableTest, FileNumbersAndMainWindowBoxesAreUnique) {
  std::set<int> fileNumbers, boxes;
  const std::set<int> noBox = {kDays,       kInventoryDays, kPeriodsPerYear, kTimePeriod,   kTemporary1,
                               kTemporary2, kTemporary3,    kBaseRevenue,    kVolumeRevenue};
  for (int cell = 1; cell <= kCellCount; ++cell) {
    fileNumbers.insert(cells[cell].FileNumber);
    if (noBox.contains(cell)) {
      EXPECT_EQ(cells[cell].BoxFA, -1) << cell;
    } else {
      EXPECT_GE(cells[cell].BoxFA, 0) << cell;
      EXPECT_TRUE(boxes.insert(cells[cell].BoxFA).second) << "box shared by cell " << cell;
    }
  }
  EXPECT_EQ(fileNumbers.size(), 83u);
  EXPECT_EQ(*fileNumbers.begin(), 0);
  EXPECT_EQ(*fileNumbers.rbegin(), 82);
}

// Each bit of UsedInA or UsedInB stands for one formula of that bank. A computed cell's FormulaId
// is its own bit, with kBankB added for bank B, and an input has 0.
TEST_F(CellTableTest, UsedInBitsComeFromTheIngredientLists) {
  // Revenue feeds bank A formulas of Variable COGS, Variable Expenses, Gross Profit, Debtors,
  // Gross Profit % and Profitability %, and bank B formulas of Asset Turnover and Working Capital
  // to Revenue Ratio.
  EXPECT_EQ(cells[kRevenue].UsedInA, 0x8u | 0x100 | 0x800 | 0x80 | 0x1000 | 0x4000);
  EXPECT_EQ(cells[kRevenue].UsedInB, 0x40u | 0x4000);
  EXPECT_EQ(cells[kRevenue].FormulaId, 0x4u);
  EXPECT_EQ(cells[kAssetTurnover].FormulaId, kBankB | 0x40);
  EXPECT_EQ(cells[kDays].UsedInB, 0x40u | 0x4 | 0x80 | 0x2000);
  EXPECT_EQ(cells[kFixedExpenses].FormulaId, 0u);

  // Every formula bit is owned by one cell of its bank.
  std::set<std::uint32_t> ids;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cells[cell].FormulaId != 0) {
      EXPECT_TRUE(ids.insert(cells[cell].FormulaId).second) << cell;
    }
  }
  // 46 distinct non-zero ids means no two cells claim the same formula.
  EXPECT_EQ(ids.size(), 46u);
}

TEST_F(CellTableTest, ClearCellTableRestoresDefaults) {
  cells[kRevenue].Value = 5;
  cells[kRevenue].SavedValue = 7;
  // Resets the definitions to wide defaults of ±999,999,999 with no box and no name.
  ClearCellTable(cells, 83);
  const CellDef& c = cells[kRevenue];
  EXPECT_EQ(c.Value, 0);
  EXPECT_EQ(c.SavedValue, 7);  // only the definition and Value are reset
  EXPECT_EQ(c.Flags, 0u);
  EXPECT_EQ(c.MinValue, -999999999);
  EXPECT_EQ(c.SolveMax, 999999999);
  EXPECT_EQ(c.BoxFA, -1);
  EXPECT_EQ(c.TrimmedName(), "");
}

struct RoundCase {
  int cell;
  double value;
  double rounded;
};

// Halves round upward: 2.125 gives 2.13 and −2.125 gives −2.12. 1e307 at two decimals comes out as
// 0.
TEST_F(CellTableTest, RoundToCellPrecisionRoundsHalvesUp) {
  const RoundCase cases[] = {
      {kVariableCOGSPct, 2.125, 2.13},
      {kVariableCOGSPct, -2.125, -2.12},
      {kRevenue, -2.5, -2},
      {kRevenue, -2.75, -3},
      {kRevenue, 2.5, 3},
      {kVariableCOGSPct, 1e307, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(cells.RoundToCellPrecision(c.value, c.cell), c.rounded);
  }
}

// Values are compared after rounding to the cell's decimals. The test fractions (1/8, 1/2, 1/128,
// 1/256) are exact in binary, so only the rounding decides.
TEST_F(CellTableTest, CellDiffersAtTheCellsPrecision) {
  cells[kRevenue].Value = 100;
  EXPECT_FALSE(cells.CellDiffers(100, kRevenue));
  // 100.375 rounds to 100 and 100.5 rounds to 101.
  EXPECT_FALSE(cells.CellDiffers(100.375, kRevenue));
  EXPECT_TRUE(cells.CellDiffers(100.5, kRevenue));
  cells[kVariableCOGSPct].Value = 10;
  // 10.0078125 rounds to 10.01 and differs, while 10.00390625 rounds to 10.00 and does not.
  EXPECT_TRUE(cells.CellDiffers(10.0078125, kVariableCOGSPct));
  EXPECT_FALSE(cells.CellDiffers(10.00390625, kVariableCOGSPct));
}

// The current Revenue becomes both Base Revenue and Volume Revenue, both increases drop to 0, and
// the price increase box is redrawn with the placeholder.
TEST(AcceptRevenueIncreaseTest, MakesTheCurrentRevenueTheBase) {
  testing::RecordingHost host;
  Model model(host);
  CellTable& t = model.cells;
  t[kRevenue].Value = 1100;
  t[kBaseRevenue].Value = 1000;
  t[kRevenuePriceIncreasePct].Value = 10;
  model.AcceptRevenueIncrease();
  EXPECT_EQ(t[kRevenue].Value, 1100);
  EXPECT_EQ(t[kBaseRevenue].Value, 1100);
  EXPECT_EQ(t[kVolumeRevenue].Value, 1100);
  EXPECT_EQ(t[kRevenuePriceIncreasePct].Value, 0);
  EXPECT_EQ(t[kRevenueVolumeIncreasePct].Value, 0);
  EXPECT_EQ(host.cellText.at(kRevenuePriceIncreasePct), ". . . . . .");
}

}  // namespace
}  // namespace keldray
