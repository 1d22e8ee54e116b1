#include "cli/model_io.h"

#include "files/file_io.h"
#include "files/model_document.h"
#include "files/model_file.h"
#include "model/model.h"

namespace keldray::cli {

bool OpenInput(Model& model, const std::string& path) {
  NewModel(model);
  if (path != kStandardInput) return OpenModel(model, path);
  std::string bytes;
  const FileResult read = ReadStandardInput(kMaxModelFileSize, bytes);
  if (!read.ok) {
    FileWarning(model, kTitle, path + "\n" + read.error);
    return false;
  }
  return OpenModelImage(model, path, bytes);
}

bool WriteModel(Model& model, const std::string& path) {
  model.ModelPath = path;
  UpdateModelCaption(model);
  return SaveModel(model, false);
}

}  // namespace keldray::cli
