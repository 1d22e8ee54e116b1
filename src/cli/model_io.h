#pragma once

#include <string>

namespace keldray {
class Model;
}

namespace keldray::cli {

// Opens a model file into a model fresh from start-up. Returns kSuccess, or, after the program's
// message, the exit status for a file that cannot be read (kUsage) or whose open was refused
// (kWarned): nothing of it is printed or written then.
int OpenInputModel(Model& model, const std::string& path);

// Writes the model to path as "Save As" would.
bool WriteModel(Model& model, const std::string& path);

}  // namespace keldray::cli
