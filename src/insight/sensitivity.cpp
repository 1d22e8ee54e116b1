/*
 * Measures how far a result cell moves when each of its drivers is stepped down and up.
 * MeasureSensitivity copies the model once into a scratch Model with a QuietHost. For each driver
 * it resets the copy's cells and undo flags, enters the moved figure through EnterValue as if
 * typed, and reads the result. The drivers are then sorted by swing, largest first. The remaining
 * functions word refusals and format the figures tried for display.
 */
#include "insight/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "insight/bridge.h"
#include "insight/quiet_host.h"
#include "model/model.h"
#include "model/typing_rules.h"

namespace keldray {

namespace {

// A driver here is a variable cell that is neither derived nor internal, shares at least one solve
// bit with the result, and accepts typing in the model's present state.
bool IsDriverOf(const Model& m, int driver, int result) {
  const CellDef& c = m.cells[driver];
  return c.Has(flags::Variable) && !c.Has(flags::Derived | flags::Internal) &&
         (c.SolveMask & m.cells[result].SolveMask) != 0 && CellAcceptsTyping(m, driver);
}

}  // namespace

// These cells are stepped by adding and subtracting the step itself, and all others by that
// percentage of their value. With a step of 5, a tax rate of 30 is tried at 25 and 35, while a
// figure of 200 is tried at 190 and 210.
bool MovesByPoints(int cell) {
  switch (cell) {
    case kRevenueVolumeIncreasePct:
    case kRevenuePriceIncreasePct:
    case kVariableCOGSPct:
    case kVariableExpensesPct:
    case kOtherCreditorsPct:
    case kInterestPct:
    case kTaxPct:
    case kDebtorsDays:
    case kRawMaterialsDays:
    case kWorkInProgressDays:
    case kFinishedGoodsDays:
    case kTradeCreditorsDays:
      return true;
    default:
      return false;
  }
}

Sensitivity MeasureSensitivity(const Model& model, int cell, double step) {
  Sensitivity s;
  s.cell = cell;
  s.step = step;
  if (!IsResultCell(model.cells, cell)) {
    s.status = SensitivityStatus::NotAResult;
    return s;
  }
  // Written in negated form, the test also rejects a NaN step.
  if (!(step > 0 && step <= kMaxStep)) {
    s.status = SensitivityStatus::BadStep;
    return s;
  }
  if (model.DeltaMode || model.TargetMode) {
    s.status = SensitivityStatus::NotNow;
    return s;
  }

  s.base = model.cells[cell].Value;
  s.dataEntryMode = model.DataEntryMode;

  QuietHost quiet;
  Model scratch = model;
  scratch.SetHost(quiet);
  // One move: the copy starts from the model as it is, takes the figure as typed, and gives the result.
  auto move = [&](int driver, double value, std::string& reason) -> std::optional<double> {
    // Resetting the copy before every move keeps the down move's entry from carrying into the up
    // move or into the next driver.
    scratch.cells = model.cells;
    scratch.UndoEnabled = model.UndoEnabled;
    scratch.RedoEnabled = model.RedoEnabled;
    scratch.MemoryLoaded = model.MemoryLoaded;
    quiet.last.clear();
    if (scratch.EnterValue(driver, value)) return scratch.cells[cell].Value;
    // A refused entry's reason is the host's last message, which may be empty if no message was
    // given.
    reason = quiet.last;
    return std::nullopt;
  };

  for (int i = 1; i <= model.cells.CellCount(); ++i) {
    if (!IsDriverOf(model, i, cell)) continue;
    const CellDef& c = model.cells[i];
    const double now = c.Value;
    // A zero driver is one the business does not use (no finished goods, no tax): moving it would
    // invent a figure. The increase percentages start at zero in most models, as the solver's do.
    if (now == 0 && i != kRevenueVolumeIncreasePct && i != kRevenuePriceIncreasePct) continue;
    DriverSwing d;
    d.cell = i;
    d.value = now;
    const double fullDown = MovesByPoints(i) ? now - step : now * (1 - step / 100);
    const double fullUp = MovesByPoints(i) ? now + step : now * (1 + step / 100);
    // A driver already beyond its range (typed there, within the wider entry limits) stays where
    // it is on that side rather than being dragged back to the edge.
    const double lowest = std::min(c.SolveMin, now), highest = std::max(c.SolveMax, now);
    // With SolveMin 0, a value of 3 and a step of 5 points, fullDown is -2 and is clamped to 0, so
    // downCut is set.
    d.downValue = std::clamp(fullDown, lowest, highest);
    d.upValue = std::clamp(fullUp, lowest, highest);
    d.downCut = d.downValue != fullDown;
    d.upCut = d.upValue != fullUp;
    if (d.downValue == now && d.upValue == now) continue;  // at both edges: nowhere to go
    const auto down = move(i, d.downValue, d.downReason);
    const auto up = move(i, d.upValue, d.upReason);
    // A refused side counts as the base result, so the swing reflects only the side that was
    // entered; a driver refused both ways has a swing of 0.
    d.down = down.value_or(s.base);
    d.up = up.value_or(s.base);
    d.refused = !down && !up ? Refused::Both : !down ? Refused::Down : !up ? Refused::Up : Refused::None;
    d.swing = std::fabs(d.up - d.down);
    s.drivers.push_back(std::move(d));
  }
  // The stable sort keeps drivers with equal swings in ascending cell order.
  std::stable_sort(s.drivers.begin(), s.drivers.end(),
                   [](const DriverSwing& x, const DriverSwing& y) { return x.swing > y.swing; });
  return s;
}

std::string SensitivityRefusal(const Sensitivity& s, const Model& model) {
  switch (s.status) {
    case SensitivityStatus::Done:
      return {};
    case SensitivityStatus::NotAResult:
      if (!IsModelCell(s.cell)) return "There is no cell number " + std::to_string(s.cell) + ".";
      return std::string(model.cells[s.cell].TrimmedName()) +
             " is not a calculated figure: choose a result such as Business Value.";
    case SensitivityStatus::BadStep:
      return "The step must be above 0 and at most 100.";
    case SensitivityStatus::NotNow:
      return model.DeltaMode ? "Sensitivity is not available while in Delta Mode."
                             : "Sensitivity is not available while a target is being worked on.";
  }
  return {};
}

// Produces "now → down / up", with kCutMark after any figure that was clamped to the driver's
// range.
std::string ValuesTried(const Model& model, const DriverSwing& d) {
  const auto typed = [&model, &d](double value, bool cut) {
    return model.FormatCellValue(value, d.cell) + (cut ? " " + std::string(kCutMark) : std::string());
  };
  return model.FormatCellValue(d.value, d.cell) + " \u2192 " + typed(d.downValue, d.downCut) + " / " +
         typed(d.upValue, d.upCut);
}

std::string DriverMoves(const Model& model, const DriverSwing& d) {
  return std::string(model.cells[d.cell].TrimmedName()) + " " + ValuesTried(model, d);
}

const char* RefusedText(Refused refused) {
  switch (refused) {
    case Refused::None:
      return "none";
    case Refused::Down:
      return "down";
    case Refused::Up:
      return "up";
    case Refused::Both:
      return "both";
  }
  // Reached only for a value outside the enum's four cases.
  return "none";
}

}  // namespace keldray
