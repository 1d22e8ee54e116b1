#include "files/rollover.h"

#include <utility>

#include "files/link_update.h"
#include "files/model_document.h"
#include "model/model.h"

namespace keldray {

namespace {

// Opening cell, and the closing cell it takes its value from.
constexpr std::pair<int, int> kTransfers[] = {
    {kNetDebtOpening, kNetDebtClosing},
    {kEquityOpening, kEquityClosing},
    {kOtherFundingOpening, kOtherFundingClosing},
};

}  // namespace

bool RolloverModel(Model& m) {
  if (m.DeltaMode) m.ToggleDelta();
  if (!ConfirmSaveChanges(m)) return false;
  // A model whose drivers carry a cell out of its limits stops the sweep of leaving Data Entry
  // Mode or of an entry, which would bring back the saved copy half way through. The rollover is
  // refused instead, and everything, undo included, goes back to this point.
  const Model before = m;
  const auto refuse = [&m, &before] {
    RestoreModel(m, before);
    return false;
  };
  m.SaveUndoPoint(false);
  m.MemoryLoaded = true;  // Delta then shows what the rollover changed

  for (const auto& [opening, closing] : kTransfers) m.cells[opening].Value = m.cells[closing].Value;
  m.ModelTitle = "Rollover";
  m.ModelPath.clear();
  EndLinks(m);
  UpdateModelCaption(m);

  if (!m.LeaveDataEntryMode(false) || m.SweepStoppedAt != 0) return refuse();
  for (const auto& [opening, closing] : kTransfers) {
    if (!m.CommitEntry(opening)) return refuse();
  }
  m.EnterDataEntryMode();
  m.Warn("Rollover completed. Previous closing funding has been transferred to opening funding.", MessageButtons::Ok,
         MessageIcon::Information);
  return true;
}

}  // namespace keldray
