#pragma once

#include <string>

namespace keldray {
class Model;
}

namespace keldray::cli {

// Opens a model file into a model fresh from start-up. False, after the program's message, when
// the file cannot be read.
bool OpenInput(Model& model, const std::string& path);

// Writes the model to path as "Save As" would.
bool WriteModel(Model& model, const std::string& path);

}  // namespace keldray::cli
