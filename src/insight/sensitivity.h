#pragma once

// Sensitivity: which drivers move a result most. Each driver that can move the result is typed in
// a step lower and a step higher, through the very entry a person's typing takes (undo point,
// limits, back-solving, calculation, verification), on a copy of the model whose host shows
// nothing. A move the entry refuses is reported, never applied; the model itself is not touched.
//
// A move never leaves the driver's sensible range (the bounds the target solver searches within:
// no negative day counts or rates), and is cut short at its edge. Drivers at zero are left out,
// except the two revenue increase percentages.

#include <string>
#include <string_view>
#include <vector>

namespace keldray {

class Model;

inline constexpr double kDefaultStep = 10;  // percent of an amount; points of a percentage or day count

enum class Refused { None, Down, Up, Both };

struct DriverSwing {
  int cell = 0;
  double value = 0;                   // the driver as the model has it
  double downValue = 0, upValue = 0;  // the figures typed into the driver
  bool downCut = false, upCut = false;  // the move stopped at the edge of the driver's range
  double down = 0, up = 0;            // the result after each move; the base when the move was refused
  double swing = 0;                   // |up - down|
  Refused refused = Refused::None;
  std::string downReason, upReason;  // the program's message for a refused move
};

enum class SensitivityStatus {
  Done,
  NotAResult,  // the cell is not a calculated cell
  BadStep,     // the step is not above 0 and at most kMaxStep
  NotNow,      // Delta Mode or target mode: nothing can be typed
};

inline constexpr double kMaxStep = 100;

struct Sensitivity {
  SensitivityStatus status = SensitivityStatus::Done;
  int cell = 0;
  double step = kDefaultStep;
  double base = 0;
  // In Data Entry Mode the keyboard takes the accounts, not the drivers: the accounts are moved,
  // every other account is held, and the drivers are derived from them.
  bool dataEntryMode = false;
  std::vector<DriverSwing> drivers;  // largest swing first; equal swings in cell order
};

// True for the drivers moved by points rather than by a percentage of their value.
bool MovesByPoints(int cell);

Sensitivity MeasureSensitivity(const Model& model, int cell, double step = kDefaultStep);

// The program's words for a measurement that could not be made; empty when it was.
std::string SensitivityRefusal(const Sensitivity& s, const Model& model);

const char* RefusedText(Refused refused);  // "none", "down", "up", "both"

// The mark after a figure typed at the driver's limit, short of a full step.
inline constexpr std::string_view kCutMark = "(limit)";
// What a measurement in Data Entry Mode holds and moves, in the words the window and the CLI print.
inline constexpr std::string_view kDataEntryModeNote =
    "In Data Entry Mode the accounts are moved and the other accounts held; the drivers follow from them.";

// The driver's value and the two values typed: "8.65 → 0.00 (limit) / 18.65".
std::string ValuesTried(const Model& model, const DriverSwing& d);
// The same after the driver's name: "Interest % 8.65 → 0.00 (limit) / 18.65".
std::string DriverMoves(const Model& model, const DriverSwing& d);

}  // namespace keldray
