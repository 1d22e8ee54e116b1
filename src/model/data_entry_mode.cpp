// Data Entry Mode: accounts are typed in as amounts and the drivers derived from them. Leaving it
// checks that the drivers reproduce what was typed.
#include <cmath>

#include "model/model.h"

namespace keldray {

void Model::EnterDataEntryMode() {
  DataEntryMode = true;
  AcceptRevenueIncrease();
  ShowCell(CurrentCell);
  host_->StateChanged();
  ModelChanged = true;
}

bool Model::LeaveDataEntryMode(bool verify) {
  host_->HideAdvisor();
  for (int a = 1; a <= cells.CellCount(); ++a) {
    if (CheckRange(a)) {
      host_->SetPointer(Pointer::Normal);
      return false;
    }
    cells[a].EntryValue = cells[a].Value;
  }

  DataEntryMode = false;
  ShowCell(CurrentCell);
  host_->StateChanged();
  ModelChanged = true;

  // The normal pass now derives the amounts from the drivers the data-entry pass produced.
  ApplyEntry(kRevenue, Display | Verify);
  if (!verify) return true;

  for (int b = 1; b <= cells.CellCount(); ++b) {
    const CellDef& c = cells[b];
    if (c.Has(flags::Internal) || std::fabs(c.Value - c.EntryValue) <= 0.00001) continue;
    const Answer answer =
        Warn("Recalculation of " + std::string(c.TrimmedName()) + " gives " + FormatCellValue(c.Value, b) + " not " +
                 FormatCellValue(c.EntryValue, b) + "." + ExplainDependencies(b) +
                 "\r\nSuppress any other warning messages?\r\nChoose CANCEL to return to Data Entry Mode.",
             MessageButtons::YesNoCancel, MessageIcon::Question);
    if (answer == Answer::Yes) break;
    if (answer == Answer::Cancel) {
      for (int i = 1; i <= cells.CellCount(); ++i) {
        cells[i].Value = cells[i].EntryValue;
        ShowCell(i);
      }
      EnterDataEntryMode();
      return false;
    }
  }
  return true;
}

}  // namespace keldray
