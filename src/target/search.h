#pragma once

// The search behind SolveTarget. Every candidate's search starts from the same baseline and
// touches only its own cell's records, so candidates are searched side by side, one per lane, and
// their trials run together through one batched pass. The results are taken in cell order, and
// whether a cell is tried at all is checked against the values the previous candidate left, so
// the list is exactly what one candidate after another would give.

namespace keldray {

class Model;

void RunSearch(Model& model, bool initial);

}  // namespace keldray
