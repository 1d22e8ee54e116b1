// One saved copy of the model serves Undo, Redo, Swap and Delta.
#include <utility>

#include "model/model.h"

namespace keldray {

// Copies cells 1..CellCount into SavedValue. Redo and MemoryLoaded are cleared because SavedValue
// now holds this very model, not another one worth comparing.
void Model::SaveUndoPoint(bool keepUndo) {
  for (int i = 1; i <= cells.CellCount(); ++i) cells[i].SavedValue = cells[i].Value;
  UndoEnabled = keepUndo;
  RedoEnabled = false;
  MemoryLoaded = false;
  host_->StateChanged();
}

void Model::SwapWithSaved(bool disableUndoRedo) {
  for (int i = 1; i <= cells.CellCount(); ++i) {
    std::swap(cells[i].Value, cells[i].SavedValue);
    ShowCell(i);
  }
  if (disableUndoRedo) {
    UndoEnabled = RedoEnabled = false;
  } else {
    // The two flags trade places, so each swap makes the other command the one on offer: with Undo
    // on and Redo off, a swap leaves Undo off and Redo on.
    UndoEnabled = !UndoEnabled;
    RedoEnabled = !RedoEnabled;
  }
  host_->StateChanged();
}

void Model::ToggleDelta() {
  CellDef& periods = cells[kPeriodsPerYear];
  CellDef& length = cells[kTimePeriod];
  DeltaMode = !DeltaMode;
  if (!DeltaMode) {
    periods.Value = periods.BaseValue;
    length.Value = length.BaseValue;
  } else {
    // The unit cells keep their values in BaseValue for the way back. The other cells become
    // differences, and leaving Delta Mode adds the saved values back.
    periods.BaseValue = periods.Value;
    length.BaseValue = length.Value;
    const double p = periods.Value;
    const double q = periods.SavedValue;
    if (p != q) {
      // Periods in different units are compared in days.
      length.Value = length.Value * 365 / p - length.SavedValue * 365 / q;
      periods.Value = 365;
    } else {
      length.Value = length.Value - length.SavedValue;
    }
  }
  for (int i = 1; i <= cells.CellCount(); ++i) {
    if (i == kPeriodsPerYear || i == kTimePeriod) continue;
    cells[i].Value = DeltaMode ? cells[i].Value - cells[i].SavedValue : cells[i].Value + cells[i].SavedValue;
  }
  ShowAllCells();
  ShowCell(CurrentCell);
  host_->StateChanged();
}

MemoryMenuState Model::PrepareMemoryMenu() const {
  const bool undoOrRedo = UndoEnabled || RedoEnabled;
  // Delta also opens on a loaded memory, even with Undo and Redo both off.
  return {.swapEnabled = !DeltaMode && undoOrRedo, .deltaEnabled = undoOrRedo || MemoryLoaded};
}

}  // namespace keldray
