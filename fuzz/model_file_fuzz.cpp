// libFuzzer target: any bytes opened as a model file. The reader must answer with a message or a
// model, never crash, hang or allocate without bound; no NaN or infinity may reach a cell. Links
// read from the bytes after the end marker are written back and read again unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/model_document.h"
#include "files/model_file.h"
#include "model/model.h"

namespace {

class QuietHost : public keldray::Host {
 public:
  keldray::Answer ShowMessage(const keldray::Message&) override { return keldray::Answer::No; }
  std::optional<std::string> ChooseFile(const keldray::FileDialog&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  QuietHost host;
  keldray::Model model(host);
  keldray::NewModel(model);
  keldray::OpenModelImage(model, "FUZZ.FIN", std::string_view(reinterpret_cast<const char*>(data), size));
  for (int i = 1; i <= model.cells.CellCount(); ++i) {
    if (!std::isfinite(model.cells[i].Value)) std::abort();
  }
  const keldray::ModelFileRead again = keldray::DecodeModelFile(keldray::EncodeModelFile(model));
  if (again.result != keldray::ModelFileRead::Result::Ok || again.contents.links.size() != model.Links.size()) {
    std::abort();
  }
  for (size_t i = 0; i < model.Links.size(); ++i) {
    keldray::CellLink link = again.contents.links[i].second;
    link.cell = model.Links[i].cell;
    if (!(link == model.Links[i])) std::abort();
  }
  return 0;
}
