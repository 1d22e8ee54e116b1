#pragma once

#include "model/model.h"

namespace keldray::testing {

// Sets the inputs of the whole-model example (Revenue 1,000, EBIT 150, one year) and runs the
// normal pass. Data Entry Mode stays off.
void LoadWholeModelExample(Model& model);

// The same inputs written straight into a table, then one normal pass.
void LoadWholeModelExample(CellTable& cells);

// A year of a going concern in which every input is non-zero, so that a target on Business Value
// has all of its 34 candidates.
void LoadRealisticModel(Model& model);

}  // namespace keldray::testing
