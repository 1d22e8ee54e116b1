// Where a figure typed into a calculated cell leaves the entry logic for the target solver.
#include "model/model.h"
#include "solver/target_solver.h"

namespace keldray {

void Model::StartTargetFromEntry(int cell) { keldray::StartTargetFromEntry(*this, cell); }

}  // namespace keldray
