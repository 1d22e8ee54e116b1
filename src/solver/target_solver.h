#pragma once

// The target solver. A figure typed into a calculated cell is a target; for every input that can
// move it, the solver finds the value that input alone would need, keeps those reachable within the
// input's search bounds, scores them by sensitivity and lists them, strongest first.
//
// Every attempt starts from the baseline held in the cells' BaseValue and runs the silent entry
// (ApplyEntry with no options); the search always leaves the baseline model in place.

#include <optional>

namespace keldray {

class Model;

// CommitEntry hands over a figure typed into a derived cell. The undo point is already saved.
void StartTargetFromEntry(Model& model, int cell);

// initial: a new candidate list. Otherwise recomputes the listed candidates for the baseline the
// caller has put into every cell's BaseValue and EntryValue; a candidate that no longer helps
// keeps its slot with score 0.
void SolveTarget(Model& model, bool initial);

// Leaves target mode; cancel puts back the model from before the target was typed.
void EndTargetMode(Model& model, bool cancel);

enum class TargetChange {
  Applied,     // the model took the change and the list was recomputed
  OutOfRange,  // the value was outside the cell's limits (the person was told)
  Refused,     // the model could not take it (the person was told); the model is as before
};

// Applies a change to the candidate cell: with no change given, the candidate's whole solution;
// otherwise the typed change from the model before the target, rescaled so that typing the shown
// total reaches the target exactly.
TargetChange ApplyTargetChange(Model& model, int cell, std::optional<double> typedChange);

}  // namespace keldray
