// Single-cell entries: limits, back-solving of the driver behind an entered amount, the calculation
// pass, verification and the explanations that go with every refusal.
#include <array>
#include <cmath>
#include <string>

#include "model/lanes.h"
#include "model/model.h"

namespace keldray {

namespace {

// Status numbers are written as the program has always written numbers: a leading blank when
// the number is not negative.
std::string StatusText(int status) { return (status >= 0 ? " " : "") + std::to_string(status); }

}  // namespace

// Returns true when the cell's Value lies outside its inclusive MinValue..MaxValue range, after
// warning with the broken limit and the cell's dependencies and refocusing the current cell;
// returns false, silently, when the value is within range.
bool Model::CheckRange(int cell) {
  const CellDef& c = cells[cell];
  const double v = c.Value;
  std::string_view complaint;
  double limit = 0;
  if (v < c.MinValue) {
    complaint = " is less than the minimum value";
    limit = c.MinValue;
  } else if (v > c.MaxValue) {
    complaint = " is greater than the maximum value";
    limit = c.MaxValue;
  } else {
    return false;
  }
  Warn(FormatCellValue(v, cell) + std::string(complaint) + " of " + std::string(c.TrimmedName()) + " which is " +
       FormatCellValue(limit, cell) + ExplainDependencies(cell));
  host_->RefocusCurrentCell();
  return true;
}

bool Model::EnterValue(int cell, double value) {
  if (!IsModelCell(cell)) return false;
  // The undo point is taken before the new value overwrites the cell.
  SaveUndoPoint(true);
  cells[cell].Value = value;
  return CommitEntry(cell);
}

bool Model::CommitEntry(int cell) {
  if (!IsModelCell(cell)) return false;
  // An out-of-range entry is undone from SavedValue and redisplayed, with no recalculation.
  if (CheckRange(cell)) {
    cells[cell].Value = cells[cell].SavedValue;
    ShowCell(cell);
    return false;
  }
  bool stands = true;
  // Typing into a derived cell starts a target search instead of a recalculation, and the entry
  // counts as standing.
  if (cells[cell].Has(flags::Derived)) {
    StartTargetFromEntry(cell);
  } else {
    stands = ApplyEntry(cell, Display | Verify);
  }
  ModelChanged = true;
  return stands;
}

bool Model::ApplyEntry(int cell, unsigned options) {
  if (!IsModelCell(cell)) return false;
  // Cleared here and set below to the first cell found out of range, so callers can tell where the
  // sweep stopped.
  SweepStoppedAt = 0;
  // The entered figure is kept before the driver step and the recalculation can change the cell,
  // so it can be compared afterwards.
  const double entered = cells[cell].Value;

  // A failed driver adjustment skips the recalculation, so CalculationPasses counts only the
  // passes actually run.
  CalcStatus status = AdjustDriver(cell) ? 0 : kDriverAdjustmentStatus;
  if (status == 0) {
    ++CalculationPasses;
    status = DataEntryMode ? RecalculateEntryMode(cells) : Recalculate(cells);
  }
  if (status != 0) {
    // Any options other than exactly Silent report the failure.
    if (options != Silent) {
      ReportInternalError("Error (" + StatusText(status) + ") in Keldray " + std::string(cells[cell].TrimmedName()) +
                          " Calculation.");
    }
    return false;
  }
  // Without Display or Verify the table is recalculated, but nothing is shown or checked.
  if ((options & (Display | Verify)) == 0) return true;

  // Data Entry Mode never verifies here; its check is made when the mode is left.
  const bool verify = (options & Verify) != 0 && !DataEntryMode;
  const std::string name(cells[cell].TrimmedName());
  bool stands = true;
  // A mismatch only warns: the sweep below still runs and shows the cells, but the entry is
  // reported as not standing.
  if (verify && cells.CellDiffers(entered, cell)) {
    const double now = cells[cell].Value;
    std::string text = "Recalculation of " + name + " gives ";
    text += now != 0 ? FormatCellValue(now, cell) + " not " + FormatCellValue(entered, cell)
                     : "zero not " + FormatCellValue(entered, cell) +
                           " because one of the items used in the calculation is zero.";
    Warn(text + ExplainDependencies(cell));
    host_->SetPointer(Pointer::Normal);
    host_->RefocusCurrentCell();
    stands = false;
  }

  for (int i = 1; i <= cells.CellCount(); ++i) {
    const CellDef& c = cells[i];
    // The sweep stops at the first cell outside its range, so later cells are not redisplayed;
    // unless KeepOnFailure is set, the model is swapped with its saved copy.
    if (verify && (c.Value < c.MinValue || c.Value > c.MaxValue)) {
      Warn(name + " of " + FormatCellValue(cells[cell].Value, cell) + " would cause " + std::string(c.TrimmedName()) +
           " to reach an unacceptable value." + ExplainDependencies(i));
      SweepStoppedAt = i;
      if ((options & KeepOnFailure) == 0) {
        SwapWithSaved(true);
        host_->RefocusCurrentCell();
      }
      return false;
    }
    if (options & Display) ShowCell(i);
  }
  return stands;
}

// Names the entered cells whose driver is recomputed from them before recalculation;
// DriverSteps::Adjust leaves every other cell as it is.
bool Model::AdjustsDriver(int cell) {
  switch (cell) {
    case kRevenuePriceIncreasePct:
    case kRevenue:
    case kVariableCOGS:
    case kVariableExpenses:
    case kDebtors:
    case kRawMaterials:
    case kWorkInProgress:
    case kFinishedGoods:
    case kTradeCreditors:
    case kOtherCreditors:
    case kDividends:
    case kInterest:
    case kTax:
    case kContributionPct:
    case kPeriodsPerYear:
    case kTimePeriod:
      return true;
    default:
      return false;
  }
}

namespace {

// The driver adjustment on any values: the cell table or the target solver's own array.
template <class Values>
class DriverSteps {
 public:
  DriverSteps(Values& values, bool dataEntryMode) : values_(values), dataEntryMode_(dataEntryMode) {}

  // Sets the driver behind an entered cell so that the calculation reproduces the entry.
  bool Adjust(int cell);

 private:
  double v(int cell) const { return ValueOf(values_, cell); }
  // False on a non-finite result, which is then not stored.
  bool set(int cell, double value) {
    // Refusing a non-finite value makes a chain of && sets stop at the first failure, while the
    // sets before it stay written.
    if (!std::isfinite(value)) return false;
    ValueOf(values_, cell) = value;
    return true;
  }
  bool SolveInterestRate();
  bool SolveTaxRate();

  Values& values_;
  const bool dataEntryMode_;
};

template <class Values>
bool DriverSteps<Values>::Adjust(int cell) {
  if (!Model::AdjustsDriver(cell)) return true;
  switch (cell) {
    case kRevenuePriceIncreasePct: {
      // Keep Variable COGS at the new price: a price rise brings no extra cost of goods.
      const double volume = v(kVolumeRevenue);
      const double price = v(kRevenuePriceIncreasePct);
      // Example: Revenue 1100, Variable COGS % 50, volume revenue 1000 and a 10 % price rise give
      // 1100 * 50 / 1000 * 100 / 110 = 50; a zero volume or a -100 % price gives 0.
      const double pct =
          volume != 0 && price != -100 ? v(kRevenue) * v(kVariableCOGSPct) / volume * 100 / (price + 100) : 0;
      return set(kVariableCOGSPct, pct) && set(kContributionPct, 100 - v(kVariableCOGSPct));
    }
    case kRevenue:
      return SplitRevenue(values_);
    case kVariableCOGS:
      return set(kVariableCOGSPct, Guard(v(kRevenue), v(kVariableCOGS) * 100 / v(kRevenue)));
    case kVariableExpenses:
      return set(kVariableExpensesPct, Guard(v(kRevenue), v(kVariableExpenses) / v(kRevenue) * 100));
    case kDebtors:
      // Example: Debtors of 200 over 365 Days on Revenue of 1000 give 73 debtors days.
      return set(kDebtorsDays, Guard(v(kRevenue), v(kDebtors) * v(kDays) / v(kRevenue)));
    case kRawMaterials:
      return set(kRawMaterialsDays, Guard(v(kVariableCOGS), v(kRawMaterials) * v(kDays) / v(kVariableCOGS)));
    case kWorkInProgress:
      return set(kWorkInProgressDays,
                 Guard(v(kCostOfGoodsServices), v(kWorkInProgress) * v(kDays) / v(kCostOfGoodsServices)));
    case kFinishedGoods:
      return set(kFinishedGoodsDays,
                 Guard(v(kCostOfGoodsServices), v(kFinishedGoods) * v(kDays) / v(kCostOfGoodsServices)));
    case kTradeCreditors:
      return set(kTradeCreditorsDays,
                 Guard(v(kCostOfGoodsServices), v(kTradeCreditors) * v(kDays) / v(kCostOfGoodsServices)));
    case kOtherCreditors: {
      const double expenses = v(kFixedExpenses) + v(kVariableExpenses);
      // Other creditors are a percentage of fixed plus variable expenses.
      return set(kOtherCreditorsPct, Guard(expenses, v(kOtherCreditors) / expenses * 100));
    }
    case kDividends:
      return set(kDividendPerShare, Guard(v(kNumberOfShares), v(kDividends) / v(kNumberOfShares)));
    // In Data Entry Mode an entered Interest or Tax changes no rate and counts as success.
    case kInterest:
      return dataEntryMode_ || SolveInterestRate();
    case kTax:
      return dataEntryMode_ || SolveTaxRate();
    case kContributionPct:
      // With zero revenue the variable cost percentage is set to 0 instead of the complement of
      // the contribution.
      return set(kVariableCOGSPct, v(kRevenue) == 0 ? 0 : 100 - v(kContributionPct));
    case kPeriodsPerYear:
    case kTimePeriod:
      return set(kDays, DaysPerUnit(v(kPeriodsPerYear)) * v(kTimePeriod));
    default:
      return true;
  }
}

// Holding the entered Interest, carries it through to closing net debt and solves the rate.
template <class Values>
bool DriverSteps<Values>::SolveInterestRate() {
  // Each set reads the cells the previous ones wrote, so the order matters: tax on the new pre-tax
  // profit, then profit, income, retained income, equity and closing net debt, and last the rate
  // on the sum of opening and closing net debt.
  return set(kTax, (v(kEarningsBeforeInterestTax) - v(kInterest)) * v(kTaxPct) / 100) &&
         set(kNetProfitAfterTax, v(kEarningsBeforeInterestTax) - v(kInterest) - v(kTax)) &&
         set(kNetIncome, v(kNetProfitAfterTax) + v(kExtraordinaryItems)) &&
         set(kRetainedIncome, v(kNetIncome) - v(kDividends) - v(kReserveTransfers)) &&
         set(kEquityMovement, v(kRetainedIncome)) &&
         set(kEquityClosing, v(kEquityOpening) + v(kEquityAdjustment) + v(kEquityMovement)) &&
         set(kNetDebtClosing, v(kNetAssets) - v(kEquityClosing) - v(kOtherFundingClosing)) &&
         set(kTotalFundingClosing, v(kEquityClosing) + v(kNetDebtClosing) + v(kOtherFundingClosing)) &&
         set(kInterestPct, Guard(v(kNetDebtClosing) + v(kNetDebtOpening),
                                 v(kInterest) / (v(kNetDebtClosing) + v(kNetDebtOpening)) * kAverageDebt / v(kDays)));
}

// Estimates the closing net debt that the entered Tax implies and solves the tax rate from it.
template <class Values>
bool DriverSteps<Values>::SolveTaxRate() {
  // Solves closing net debt from a relation in which that debt also drives the interest charge;
  // when the divisor 1 - k is zero, the current closing net debt is used instead.
  const double k = v(kInterestPct) * v(kDays) / kAverageDebt;
  double closing = v(kNetDebtClosing);
  if (1 - k != 0) {
    closing = (v(kNetDebtOpening) * v(kInterestPct) * v(kDays) / kAverageDebt + v(kTax) + v(kReserveTransfers) +
               v(kDividends) + v(kNetAssets) - v(kOtherFundingClosing) - v(kEquityOpening) - v(kEquityAdjustment) -
               v(kEarningsBeforeInterestTax) - v(kExtraordinaryItems)) /
              (1 - v(kDays) * v(kInterestPct) / kAverageDebt);
  }
  const double profit =
      v(kEarningsBeforeInterestTax) - (closing + v(kNetDebtOpening)) * v(kInterestPct) * v(kDays) / kAverageDebt;
  // With zero profit before tax no rate can be solved, so the rate is left unchanged and success
  // is returned.
  if (profit == 0) return true;
  // Example: Tax of 30 on a profit of 100 gives a 30 % tax rate.
  return set(kTaxPct, v(kTax) * 100 / profit);
}

}  // namespace

// The same steps are applied to the model's cells, to a CellValues array or to a LaneColumn.
bool Model::AdjustDriver(int cell) { return DriverSteps(cells, DataEntryMode).Adjust(cell); }

bool AdjustDriver(CellValues& values, int cell, bool dataEntryMode) {
  return DriverSteps(values, dataEntryMode).Adjust(cell);
}

bool AdjustDriver(LaneColumn values, int cell, bool dataEntryMode) {
  return DriverSteps(values, dataEntryMode).Adjust(cell);
}

// Internal ingredients are followed down to their own ingredients, so the marks fall only on cells
// a person can see; the cell itself is never marked.
void Model::MarkIngredients(int cell) {
  const std::uint32_t id = cells[cell].FormulaId;
  const bool bankB = (id & kBankB) != 0;
  const std::uint32_t bit = id & ~kBankB;
  if (bit == 0) return;
  for (int i = 1; i <= cells.CellCount(); ++i) {
    CellDef& c = cells[i];
    if (i == cell || ((bankB ? c.UsedInB : c.UsedInA) & bit) == 0) continue;
    if (c.Has(flags::Internal)) {
      MarkIngredients(i);
    } else {
      c.Marks |= marks::Explained;
    }
  }
}

std::string Model::ExplainDependencies(int cell) {
  if (cells[cell].FormulaId == 0) return {};
  MarkIngredients(cell);

  std::string joined;
  int named = 0;
  int total = 0;
  // Counts the marked cells first so that the last name can be joined with "and": three cells give
  // " A, B and C".
  for (int i = 1; i <= cells.CellCount(); ++i) total += (cells[i].Marks & marks::Explained) != 0;
  for (int i = 1; i <= cells.CellCount(); ++i) {
    CellDef& c = cells[i];
    if ((c.Marks & marks::Explained) == 0) continue;
    // The mark is cleared as each name is taken, leaving no marks for the next explanation.
    c.Marks &= ~marks::Explained;
    ++named;
    joined += named == 1 ? " " : named == total ? " and " : ", ";
    joined += c.TrimmedName();
  }
  return "\r\n" + std::string(cells[cell].TrimmedName()) + " depends on" + joined + ".";
}

void Model::ReportInternalError(std::string_view text) {
  // The no-drop pointer shows while the message is up, and the normal pointer is restored after
  // it.
  host_->SetPointer(Pointer::NoDrop);
  host_->ShowMessage(
      {std::string(kInternalErrorTitle),
       std::string(text) + "\nPlease use Save As in the File Menu and return the file to your dealer for analysis.",
       MessageIcon::Error, MessageButtons::Ok});
  host_->SetPointer(Pointer::Normal);
}

}  // namespace keldray
