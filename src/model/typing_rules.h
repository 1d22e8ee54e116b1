#pragma once

// Which boxes accept typing, and what they accept. Every front end asks the same questions.

#include <string>

namespace keldray {

class Model;

// False for funding totals, in Delta Mode, and in Data Entry Mode for the drivers it computes,
// the calculated cells and the three revenue-increase cells.
bool CellAcceptsTyping(const Model& model, int cell);

// "You cannot input ..." for a cell that does not accept typing.
std::string CannotInputText(const Model& model, int cell);

// Why a figure typed into cell cannot start a target, empty when it can: an input cell takes the
// figure as an entry ("Revenue is not a calculated cell"), and a calculated cell may be closed to
// typing (CannotInputText).
std::string TargetRefusal(const Model& model, int cell);

// Characters of the largest number a box takes before the point (999999999 gives 9); one more
// while target mode is on.
int IntegerDigitAllowance(const Model& model, int cell);
int DecimalAllowance(const Model& model, int cell);
bool SignAllowed(const Model& model, int cell);

}  // namespace keldray
