#pragma once

// Sensitivity: which drivers move a result most. Each driver that can move the result is typed in
// a step lower and a step higher, through the very entry a person's typing takes (undo point,
// limits, back-solving, calculation, verification), on a copy of the model whose host shows
// nothing. A move the entry refuses is reported, never applied; the model itself is not touched.

#include <string>
#include <vector>

namespace keldray {

class Model;

inline constexpr double kDefaultStep = 10;  // percent of an amount; points of a percentage or day count

enum class Refused { None, Down, Up, Both };

struct DriverSwing {
  int cell = 0;
  double downValue = 0, upValue = 0;  // the figures typed into the driver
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
  std::vector<DriverSwing> drivers;  // largest swing first; equal swings in cell order
};

// True for the drivers moved by points rather than by a percentage of their value.
bool MovesByPoints(int cell);

Sensitivity MeasureSensitivity(const Model& model, int cell, double step = kDefaultStep);

// The program's words for a measurement that could not be made; empty when it was.
std::string SensitivityRefusal(const Sensitivity& s, const Model& model);

const char* RefusedText(Refused refused);  // "none", "down", "up", "both"

}  // namespace keldray
