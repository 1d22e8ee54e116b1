#pragma once

#include <string>

namespace keldray {
class Model;
}

namespace keldray::cli {

// The input path that stands for standard input.
inline constexpr const char* kStandardInput = "-";

// Opens a model file, or standard input for "-", into a model fresh from start-up. Returns
// kSuccess, or, after the program's message, the exit status for a file that cannot be read
// (kUsage) or whose open was refused (kWarned): nothing of it is printed or written then.
int OpenInputModel(Model& model, const std::string& path);

// Whether path can take an output, before any work is done for it: false, after the message a
// save would show, when it cannot (read-only, not a regular file, no folder, another's link).
bool CheckOutput(Model& model, const std::string& path);

// Writes the model to path as "Save As" would. False, after the program's message, when nothing
// was written.
bool WriteModel(Model& model, const std::string& path);

}  // namespace keldray::cli
