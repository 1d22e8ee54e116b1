// libFuzzer target: the model library's catalogue and read-me. Nothing may crash, every name the
// program would fetch and write must be a plain file name that stays inside the download folder, no
// name is fetched twice, and the read-me's text for the viewer holds no control character but tab
// and line feed.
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
  const std::string text = keldray::ReadmeText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) std::abort();
  }
  return 0;
}
