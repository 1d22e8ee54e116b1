#pragma once

// How SolveTarget (target_solver.h) searches. Every candidate's search starts from the same
// baseline and touches only its own cell's records, so candidates are searched side by side, one
// per lane, and their trials run together through one batched pass. The results are taken in cell
// order, and whether a cell is tried at all is checked against the values the previous candidate
// left, so the list is exactly what one candidate after another would give.

namespace keldray {

// How the searches of this process start their candidates before they know what the previous one
// left: as if each left the baseline (the program's way, nearly always right), or as if none or
// every one were to be tried, which tests use to prove that the check in cell order mends any
// wrong start.
enum class StartGuess { Baseline, None, Every };
void UseStartGuess(StartGuess guess);

}  // namespace keldray
