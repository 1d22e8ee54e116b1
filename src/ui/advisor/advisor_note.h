#pragma once

// What the Data Entry Advisor says when the words typed name a figure of the chart rather than an
// account: a calculated figure is never typed, and a driver is typed in its own box.

#include <string>

namespace keldray {

class Model;

// Empty when the words name no figure.
std::string AdvisorNote(Model& model, const std::string& words);

}  // namespace keldray
