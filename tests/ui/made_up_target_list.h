#pragma once

#include "ui/host/qt_host.h"

namespace keldray::testing {

// Shows a target list made up for the windows alone: Earnings Before Interest & Tax to 200, the
// first count variable cells scored from 999 down. The model's figures become the baseline and the
// model goes into target mode.
inline void ShowMadeUpTargetList(QtHost& host, int count) {
  Model& model = host.model();
  model.SaveUndoPoint(true);
  CellTable& cells = model.cells;
  for (int i = 1; i <= kCellCount; ++i) cells[i].EntryValue = cells[i].BaseValue = cells[i].Value;
  TargetList& list = model.Target;
  list.cell = kEarningsBeforeInterestTax;
  list.value = 200;
  list.count = count;
  for (int k = 1, cell = 1; k <= count; cell = cell % kCellCount + 1) {
    if (!cells[cell].Has(flags::Variable)) continue;
    list.cells[size_t(k)] = cell;
    list.scores[size_t(k)] = 1000 - k;
    ++k;
  }
  list.isNew = true;
  model.TargetMode = true;
  host.ShowTargetList(list);
}

}  // namespace keldray::testing
