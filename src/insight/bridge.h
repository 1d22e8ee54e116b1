#pragma once

// The bridge: what moved a result from one model to another, by driver group.
//
//   model A's drivers  --(swap in one group of B's drivers, Recalculate)-->  ...  -->  model B's drivers
//
// Each group's contribution is the change of the result its swap caused. The walk is made in the
// chart's order and again in reverse, and a group is credited with the average of the two, so that no
// group gains by coming first. Both walks end at B, so the contributions add up to B's result minus
// A's. Every figure comes from the normal calculation pass; nothing here computes a cell.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/cell_table.h"

namespace keldray {

class Model;

// The drivers of the normal pass, in the chart's order. Together the groups hold every cell the pass
// reads and does not write, except Periods/Year, which both models must share.
struct DriverGroup {
  const char* name;
  std::array<int, 9> cells;  // zero-terminated
};
std::span<const DriverGroup> DriverGroups();

// A cell whose change a bridge or a sensitivity measures: any calculated cell.
bool IsResultCell(const CellTable& cells, int cell);

struct BridgeGroup {
  int group = 0;  // index into DriverGroups()
  std::string name;
  std::vector<int> cells;   // the group's cells that differ, as the chart shows them
  double forward = 0;       // change caused when swapped in the chart's order
  double reverse = 0;       // change caused when swapped in reverse order
  double contribution = 0;  // the average of the two
};

enum class BridgeStatus {
  Done,
  NotAResult,         // the cell is not a calculated cell
  PeriodsDiffer,      // the models count their periods in different units
  CalculationFailed,  // a pass failed (status in failedStep)
};

struct Bridge {
  BridgeStatus status = BridgeStatus::Done;
  int cell = 0;
  double from = 0;                  // A's result, from A's drivers
  double to = 0;                    // B's result, from B's drivers
  std::vector<BridgeGroup> groups;  // the groups whose drivers differ, in the chart's order
  int failedStep = 0;
};

Bridge BuildBridge(const CellTable& a, const CellTable& b, int cell);

// The program's words for a bridge that could not be built; empty when it was.
std::string BridgeRefusal(const Bridge& bridge, const CellTable& cells);

// The two models of the desktop program: the one in memory (SavedValue) and the one on screen, taken
// back from its differences while Delta Mode is on.
CellTable MemoryModel(const Model& model);
CellTable CurrentModel(const Model& model);

}  // namespace keldray
