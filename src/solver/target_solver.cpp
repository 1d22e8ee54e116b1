/*
 * Starts target mode from a figure typed into a calculated cell, leaves it, and applies a listed
 * candidate's change. StartTargetFromEntry marks the candidates, makes the current values the
 * baseline, puts the target cell back to its saved figure and runs the initial search.
 * ApplyTargetChange takes a change, makes the resulting model the new baseline and recomputes the
 * list.
 */
#include "solver/target_solver.h"

#include "model/model.h"

namespace keldray {

void StartTargetFromEntry(Model& m, int cell) {
  CellTable& t = m.cells;
  TargetList& list = m.Target;
  list.cell = cell;
  list.value = t[cell].Value;
  m.host().SetBusyWindow(true);

  list.count = 0;
  for (int i = 1; i <= t.CellCount(); ++i) {
    CellDef& c = t[i];
    c.Marks &= ~(marks::Candidate | marks::Partial);
    // A variable is a candidate only if it shares at least one SolveMask bit with the target cell.
    if (c.Has(flags::Variable) && (c.SolveMask & t[cell].SolveMask) != 0) c.Marks |= marks::Candidate;
    c.EntryValue = c.BaseValue = c.Value;
  }
  // The target's baseline becomes its figure from before the target was typed, so each search
  // measures its distance to list.value from there.
  t[cell].Value = t[cell].BaseValue = t[cell].SavedValue;
  m.ShowCell(cell);

  SolveTarget(m, true);
  m.host().SetBusyWindow(false);

  if (list.count > 0) {
    m.TargetMode = true;
    list.isNew = true;
    m.host().StateChanged();
    m.host().ShowTargetList(list);
    return;
  }
  m.Warn("There is no single variable, that is currently non-zero, which will help achieve your target.");
  t[cell].Value = t[cell].SavedValue;
  m.ShowCell(cell);
  m.host().RefocusCurrentCell();
}

void EndTargetMode(Model& m, bool cancel) {
  if (cancel) {
    m.SwapWithSaved(true);
  } else {
    m.ShowAllCells();
  }
  m.TargetMode = false;
  m.host().StateChanged();
  m.host().HideTargetList();
}

TargetChange ApplyTargetChange(Model& m, int cell, std::optional<double> typedChange) {
  CellTable& t = m.cells;
  CellDef& c = t[cell];
  m.Target.isNew = false;
  const double before = c.Value;
  if (!typedChange) {
    c.Value = c.EntryValue;
  } else {
    const double total = c.EntryValue - c.SavedValue;
    const double shown =
        t.RoundToCellPrecision(c.Value - c.SavedValue, cell) + t.RoundToCellPrecision(c.EntryValue - c.Value, cell);
    // Example at whole-unit precision: saved 0, value 0, entry 10.4 give total 10.4 and shown 0 +
    // 10. Typing the shown 10 gives change 10.4 * 10 / 10 = 10.4, which reaches the entry exactly.
    const double change = total != 0 && shown != 0 ? total * *typedChange / shown : *typedChange;
    c.Value = c.SavedValue + change;
  }
  if (m.CheckRange(cell)) {
    c.Value = before;
    return TargetChange::OutOfRange;
  }

  m.host().SetBusyWindow(true);
  TargetChange result = TargetChange::Applied;
  if (m.ApplyEntry(cell, Verify | KeepOnFailure)) {
    // The accepted model becomes the baseline that the refresh search starts from.
    for (int i = 1; i <= t.CellCount(); ++i) t[i].BaseValue = t[i].EntryValue = t[i].Value;
    SolveTarget(m, false);
  } else {
    // BaseValue still holds the baseline from before this change.
    for (int i = 1; i <= t.CellCount(); ++i) t[i].Value = t[i].BaseValue;
    c.Value = before;
    result = TargetChange::Refused;
  }
  m.host().SetBusyWindow(false);
  return result;
}

}  // namespace keldray
