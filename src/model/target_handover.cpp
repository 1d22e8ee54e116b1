// Where a figure typed into a calculated cell leaves the entry logic for the target solver.
#include "model/model.h"

namespace keldray {

// The target solver is not built into this version: a target cannot be solved, so the cell
// shows its value from before the typing again and the model is unchanged.
void Model::StartTargetFromEntry(int cell) {
  cells[cell].Value = cells[cell].SavedValue;
  ShowCell(cell);
}

}  // namespace keldray
