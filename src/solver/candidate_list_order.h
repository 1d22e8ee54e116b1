#pragma once

// The order of the target solver's candidate list and its scores.

#include "model/cell_table.h"
#include "model/target_list.h"

namespace keldray {

// The raw scores scaled to 0..999 against the top score.
void ScaleScores(TargetList& list);
// Highest score first, equal scores in name order.
void SortCandidates(TargetList& list, const CellTable& t);

}  // namespace keldray
