// libFuzzer target: a whole import into a model. The lines before the first line "----" are the
// values K0, K1, ... of an import profile in KELDRAY.INI; the rest is the text file. Whatever both
// hold, the import must end with every cell finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/import_profile.h"
#include "files/model_document.h"
#include "files/text_import.h"
#include "fuzz_files.h"
#include "model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find("\n----\n");
  std::string_view values = input.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? std::string_view() : input.substr(split + 6);

  std::string ini = "[Fuzz]\r\n";
  for (int k = 0; !values.empty() && k < 100; ++k) {
    const auto end = values.find('\n');
    ini += "K" + std::to_string(k) + "=" + std::string(values.substr(0, end)) + "\r\n";
    values = end == std::string_view::npos ? std::string_view() : values.substr(end + 1);
  }
  fuzzing::WriteScratch(ini);

  fuzzing::QuietHost host;
  keldray::Model model(host);
  keldray::NewModel(model);
  keldray::ImportProfile loaded;
  keldray::ImportTextBytes(model, loaded, keldray::Profile(fuzzing::ScratchFile()), "Fuzz", "FUZZ.TXT", text);
  for (int i = 1; i <= model.cells.CellCount(); ++i) {
    const keldray::CellDef& c = model.cells[i];
    // In Data Entry Mode a driver derived from the amounts may leave its range (it then shows as
    // empty until the amounts are mended), so the range is not checked here.
    if (!std::isfinite(c.Value)) {
      std::fprintf(stderr, "cell %d (%s) holds %g\n", i, std::string(c.TrimmedName()).c_str(), c.Value);
      std::abort();
    }
  }
  return 0;
}
