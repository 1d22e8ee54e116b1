/*
 * Consolidates models by opening the first file and adding each later file's values into it, cell
 * by cell, for cells whose flags meet the chosen mask. The final file is merged with last set,
 * which commits each entry and, for periods, takes balance cells from that file instead of
 * summing.
 */
#include "files/consolidation.h"

#include <cmath>

#include "files/file_io.h"
#include "files/link_update.h"
#include "files/model_document.h"
#include "files/model_file.h"
#include "model/model.h"

namespace keldray {

namespace {

// Finds the cell whose FileNumber matches; 0, which the loop's indices never reach, means no such
// cell.
int CellOfFileNumber(const CellTable& cells, int fileNumber) {
  for (int i = 1; i <= cells.CellCount(); ++i) {
    if (cells[i].FileNumber == fileNumber) return i;
  }
  return 0;
}

}  // namespace

bool MergeModelFile(Model& m, const std::string& path, std::uint32_t mask, bool last) {
  // The whole file is read and checked first, so that a damaged file adds nothing at all.
  std::string bytes;
  const FileResult loaded = ReadWholeFile(path, kMaxModelFileSize, bytes);
  if (!loaded.ok) {
    FileWarning(m, kTitle, loaded.error + " (" + path + ")");
    return false;
  }
  const ModelFileRead read = DecodeModelFile(bytes);
  if (RefuseModelFile(m, path, read, read.problem + " (" + path + ")")) return false;

  m.host().SetPointer(Pointer::Busy);
  Model::DisplayHold hold(m);
  m.EnterDataEntryMode();
  for (const auto& [fileNumber, value] : read.contents.cells) {
    const int cell = CellOfFileNumber(m.cells, fileNumber);
    // Values that are not finite are skipped, so one NaN cannot spoil a sum.
    if (cell == 0 || !std::isfinite(value) || (m.cells[cell].Flags & mask) == 0) continue;
    CellDef& c = m.cells[cell];
    c.Value += value;
    if (last) {
      // Example: balances of 100 then 120 end at 120, the last file's value, where other cells
      // would sum to 220.
      if (mask == kPeriodsLastMask && c.Has(flags::Balance)) c.Value = value;
      m.CommitEntry(cell);
    }
  }
  m.host().SetPointer(Pointer::Normal);
  SplitRevenue(m.cells);
  m.ModelChanged = true;
  return true;
}

bool Consolidate(Model& m, ConsolidateBy by, const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  if (m.DeltaMode) m.ToggleDelta();
  m.SaveUndoPoint(false);
  if (!OpenModel(m, paths.front())) return false;
  m.EnterDataEntryMode();

  std::uint32_t mask = by == ConsolidateBy::Units ? kUnitsMask : kPeriodsMask;
  for (size_t i = 1; i + 1 < paths.size(); ++i) MergeModelFile(m, paths[i], mask, false);
  // With two paths only the last merge runs; with one, the result is the opened file, retitled.
  if (paths.size() > 1) {
    if (by == ConsolidateBy::Periods) mask = kPeriodsLastMask;
    MergeModelFile(m, paths.back(), mask, true);
  }
  m.ModelTitle = "Consolidated Model";
  m.ModelPath.clear();
  EndLinks(m);
  UpdateModelCaption(m);
  return true;
}

}  // namespace keldray
