#include "files/rollover.h"

#include <utility>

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
  m.SaveUndoPoint(false);
  m.MemoryLoaded = true;  // Delta then shows what the rollover changed

  for (const auto& [opening, closing] : kTransfers) m.cells[opening].Value = m.cells[closing].Value;
  m.ModelTitle = "Rollover";
  m.ModelPath.clear();
  UpdateModelCaption(m);

  m.LeaveDataEntryMode(false);
  for (const auto& [opening, closing] : kTransfers) m.CommitEntry(opening);
  m.EnterDataEntryMode();
  m.Warn("Rollover completed. Previous closing funding has been transferred to opening funding.", MessageButtons::Ok,
         MessageIcon::Information);
  return true;
}

}  // namespace keldray
