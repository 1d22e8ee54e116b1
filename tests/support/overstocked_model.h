#pragma once

#include <string>

#include "files/model_file.h"
#include "model/model.h"

namespace keldray::testing {

// The bytes of a model file saved with Data Entry Mode off whose figures are each within their
// limits, but which recalculated hold 18,000 days of stock: Inventory days, at most 9,999, stops
// the sweep of the recalculation that opening the file runs. Its colour scheme is Monochrome.
// Saved with Data Entry Mode on, the same figures open: that mode has no sweep.
inline std::string OverstockedModelFile(Host& host, bool dataEntryMode = false) {
  Model m(host);
  m.ModelTitle = "Overstocked";
  m.ColourScheme = 0;
  m.DataEntryMode = dataEntryMode;
  m.cells[kRevenue].Value = 1000;
  m.cells[kVariableCOGSPct].Value = 60;
  m.cells[kRawMaterialsDays].Value = 9000;
  m.cells[kFinishedGoodsDays].Value = 9000;
  m.cells[kPeriodsPerYear].Value = 1;
  m.cells[kTimePeriod].Value = 1;
  m.cells[kDays].Value = 365;
  m.cells[kNumberOfShares].Value = 1;
  return EncodeModelFile(m);
}

// The message the refused open shows.
inline constexpr const char* kOverstockedMessage =
    "Revenue of 1,000 would cause Inventory days to reach an unacceptable value.\r\n"
    "Inventory days depends on Finished Goods days, Raw Materials days and Work In Progress days.";

}  // namespace keldray::testing
