// libFuzzer target: the model library's catalogue. Nothing may crash, every name the program
// would fetch and write must be a plain file name that stays inside the download folder, and no
// name is fetched twice.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "files/model_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const keldray::Catalog catalog = keldray::ParseCatalog(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& name : catalog.names) {
    if (!keldray::IsPlainFileName(name) || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
      std::abort();
    }
  }
  for (const std::string& name : catalog.refused) {
    if (keldray::IsPlainFileName(name)) std::abort();
  }
  const std::set<std::string> names(catalog.names.begin(), catalog.names.end());
  if (names.size() != catalog.names.size()) std::abort();
  for (const std::string& name : catalog.repeated) {
    if (!names.count(name)) std::abort();
  }
  return 0;
}
