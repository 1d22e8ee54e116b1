/*
 * Helpers the command-line commands share for reading a model and writing one back. OpenInputModel
 * resets the model, loads it from a file or from standard input read whole, and turns the open
 * result into an exit status. CheckOutput tests a path before any work, and WriteModel saves under
 * it.
 */
#include "cli/model_io.h"

#include "cli/commands.h"
#include "files/file_io.h"
#include "files/model_document.h"
#include "files/model_file.h"
#include "model/model.h"

namespace keldray::cli {

int OpenInputModel(Model& model, const std::string& path) {
  NewModel(model);
  // Starts as Unreadable, so a failed standard-input read, which sets no other result, ends at
  // kUsage.
  OpenResult result = OpenResult::Unreadable;
  if (path != kStandardInput) {
    result = OpenModelFile(model, path);
  } else {
    std::string bytes;
    const FileResult read = ReadStandardInput(kMaxModelFileSize, bytes);
    if (read.ok) {
      result = OpenModelImage(model, path, bytes);
    } else {
      FileWarning(model, kTitle, path + "\n" + read.error);
    }
  }
  switch (result) {
    case OpenResult::Opened:
      return kSuccess;
    case OpenResult::Refused:
      return kWarned;
    case OpenResult::Cancelled:
    case OpenResult::Unreadable:
      break;
  }
  return kUsage;
}

bool CheckOutput(Model& model, const std::string& path) {
  const FileResult writable = CheckReplaceable(path);
  if (!writable.ok) model.Warn(WriteFailureText(path, writable));
  return writable.ok;
}

bool WriteModel(Model& model, const std::string& path) {
  model.ModelPath = path;
  UpdateModelCaption(model);
  return SaveModel(model, false);
}

}  // namespace keldray::cli
