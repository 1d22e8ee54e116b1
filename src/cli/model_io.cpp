#include "cli/model_io.h"

#include "cli/commands.h"
#include "files/model_document.h"
#include "model/model.h"

namespace keldray::cli {

int OpenInputModel(Model& model, const std::string& path) {
  NewModel(model);
  switch (OpenModelFile(model, path)) {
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

bool WriteModel(Model& model, const std::string& path) {
  model.ModelPath = path;
  UpdateModelCaption(model);
  return SaveModel(model, false);
}

}  // namespace keldray::cli
