#include "model/model.h"

namespace keldray {

Model::Model(Host& host) : host_(&host) { BuildCellTable(cells); }

Answer Model::Warn(std::string_view text, MessageButtons buttons, MessageIcon icon) {
  host_->SetPointer(Pointer::NoDrop);
  return host_->ShowMessage({std::string(kTitle), std::string(text), icon, buttons});
}

std::string Model::FormatCellValue(double value, int cell) const {
  return keldray::FormatCellValue(cells, value, cell);
}

void Model::ShowCell(int cell) {
  if (!IsModelCell(cell)) return;
  const bool shows = displayHolds_ == 0 && host_->ShowsCells();
  if (shows) host_->ShowCellText(cell, CellText(cells, cell, DeltaMode));
  if (cell == kDays) {
    // An unknown period count has no unit length; Time Period then stays as it is.
    const double unit = DaysPerUnit(cells[kPeriodsPerYear].Value);
    if (unit != 0) cells[kTimePeriod].Value = cells[kDays].Value / unit;
  }
  if (shows && (cell == kPeriodsPerYear || cell == kTimePeriod || cell == kDays)) {
    host_->ShowPeriod(PeriodDisplayFor(cells));
  }
}

void Model::ShowAllCells() {
  for (int i = 1; i <= cells.CellCount(); ++i) ShowCell(i);
}

void Model::AcceptRevenueIncrease() {
  // Revenue stays; the base it grows from moves up to it, so the model itself changes.
  const double revenue = cells[kRevenue].Value;
  if (cells[kBaseRevenue].Value != revenue || cells[kVolumeRevenue].Value != revenue ||
      cells[kRevenueVolumeIncreasePct].Value != 0 || cells[kRevenuePriceIncreasePct].Value != 0) {
    ModelChanged = true;
  }
  cells[kBaseRevenue].Value = cells[kRevenue].Value;
  cells[kVolumeRevenue].Value = cells[kRevenue].Value;
  cells[kRevenueVolumeIncreasePct].Value = 0;
  ShowCell(kRevenueVolumeIncreasePct);
  cells[kRevenuePriceIncreasePct].Value = 0;
  ShowCell(kRevenuePriceIncreasePct);
}

}  // namespace keldray
