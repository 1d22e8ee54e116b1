#include "cli/model_io.h"

#include "files/model_document.h"
#include "model/model.h"

namespace keldray::cli {

bool OpenInput(Model& model, const std::string& path) {
  NewModel(model);
  return OpenModel(model, path);
}

bool WriteModel(Model& model, const std::string& path) {
  model.ModelPath = path;
  UpdateModelCaption(model);
  return SaveModel(model, false);
}

}  // namespace keldray::cli
