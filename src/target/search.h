#pragma once

// The search behind SolveTarget. Every candidate's search starts from the same baseline and
// touches nothing another candidate reads, so candidates are searched side by side, one per lane,
// and their trials run together through one batched pass; the results are taken in cell order,
// exactly as one candidate after another would give them.

namespace keldray {

class Model;

void RunSearch(Model& model, bool initial);

}  // namespace keldray
