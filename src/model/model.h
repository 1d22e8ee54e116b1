#pragma once

// The model and everything that changes it one cell at a time.
//
// A typed figure, end to end:
//   SaveUndoPoint(true)   copy the model into SavedValue (Undo)
//   Value = figure        the caller stores the number
//   CommitEntry(cell)     limits -> target (derived cell) or ApplyEntry:
//     driver adjustment   the driver behind the entered amount is solved back
//     calculation pass    Recalculate, or RecalculateEntryMode in Data Entry Mode
//     verification        the entered cell kept its value; no cell left its limits
//     ShowCell            each cell's text goes to the Host, which fills every box
//
// Every message goes through the Host with the program's own words.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/calculation.h"
#include "model/cell_display.h"
#include "model/cell_link.h"
#include "model/cell_table.h"
#include "model/host.h"
#include "model/target_list.h"

namespace keldray {

// Options of ApplyEntry.
enum EntryOption : unsigned {
  Silent = 0,         // the target solver's trials
  Display = 1,        // show every cell after the calculation
  Verify = 2,         // outside Data Entry Mode: check the entered cell and sweep the limits
  KeepOnFailure = 4,  // keep the model when the sweep finds a cell out of its limits
};

// Status of an entry whose driver adjustment gave a non-finite value (see CalcStatus).
inline constexpr int kDriverAdjustmentStatus = 99;

struct MemoryMenuState {
  bool swapEnabled = false;
  bool deltaEnabled = false;
};

class Model {
 public:
  explicit Model(Host& host);

  Host& host() { return *host_; }
  // A copy of the model that reports to another host (a measurement on a scratch copy).
  void SetHost(Host& host) { host_ = &host; }

  CellTable cells;

  bool DataEntryMode = false;
  bool DeltaMode = false;
  bool TargetMode = false;
  bool ModelChanged = false;
  // The enabled state of "&Undo" and "&Redo" records where the model stands against SavedValue.
  bool UndoEnabled = false;
  bool RedoEnabled = false;
  bool MemoryLoaded = false;  // SavedValue holds a whole other model worth comparing
  int CurrentCell = -1;       // cell of the box with the focus, -1 for none

  // The model as a document.
  std::string ModelTitle = "Model1";
  std::string ModelNotes;
  std::string ModelPath;      // empty when the model has no file
  std::string ModelFolder;    // ModelPath up to and including its last "/"
  std::string ModelFileName;  // ModelPath after its last "/"
  std::string ModelCaption;
  int ColourScheme = 1;  // 0 Monochrome, 1 Default, 2 Traditional
  // Boxes that follow a cell of a spreadsheet document; kept in the model file.
  CellLinks Links;

  TargetList Target;  // the current target's candidates while TargetMode is on

  // Calculation passes run by ApplyEntry, for measuring the solver.
  std::uint64_t CalculationPasses = 0;
  // The cell whose limits stopped the last ApplyEntry's sweep, 0 when none did: the entry was
  // refused and, unless KeepOnFailure, taken back. Whole-model commands read it to refuse too.
  int SweepStoppedAt = 0;

  // Display.
  void ShowCell(int cell);
  void ShowAllCells();

  // While a hold stands, ShowCell keeps the model's own side effects but shows nothing; the last
  // hold to end shows every cell once. For commands that make thousands of entries nobody sees
  // one by one: an import, a consolidation.
  class DisplayHold {
   public:
    explicit DisplayHold(Model& model) : model_(model) { ++model_.displayHolds_; }
    ~DisplayHold() {
      if (--model_.displayHolds_ == 0) model_.ShowAllCells();
    }
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

   private:
    Model& model_;
  };
  std::string FormatCellValue(double value, int cell) const;
  void AcceptRevenueIncrease();

  // Entry.
  // One typed figure: undo point, the number stored, CommitEntry. True when the entry stands.
  bool EnterValue(int cell, double value);
  // True when the entry stands (a target hand-over counts as standing).
  bool CommitEntry(int cell);
  bool ApplyEntry(int cell, unsigned options);
  // False for a cell whose entry goes straight to the pass: ApplyEntry then only recalculates.
  static bool AdjustsDriver(int cell);
  bool CheckRange(int cell);
  std::string ExplainDependencies(int cell);
  void ReportInternalError(std::string_view text);
  void EnterDataEntryMode();
  // True when the mode is off afterwards.
  bool LeaveDataEntryMode(bool verify);

  // Undo, redo and memory.
  void SaveUndoPoint(bool keepUndo);
  void SwapWithSaved(bool disableUndoRedo);
  void ToggleDelta();
  MemoryMenuState PrepareMemoryMenu() const;

  // A figure typed into a derived cell is a target for the solver.
  void StartTargetFromEntry(int cell);

  // A message titled "Keldray" shown with the no-drop pointer.
  Answer Warn(std::string_view text, MessageButtons buttons = MessageButtons::Ok,
              MessageIcon icon = MessageIcon::Warning);

 private:
  // False on a non-finite result, which is then not stored.
  bool AdjustDriver(int cell);
  void MarkIngredients(int cell);

  Host* host_;
  int displayHolds_ = 0;
};

// The driver adjustment of an entry into cell on values alone, as ApplyEntry makes it on the table.
bool AdjustDriver(CellValues& values, int cell, bool dataEntryMode);

}  // namespace keldray
