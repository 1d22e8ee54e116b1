// libFuzzer target: import-profile values and text lines. Lines starting with "K=" are profile
// values; the others are matched and read as lines of a text file. Nothing may crash, and every
// number read must be one a cell can hold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/import_profile.h"
#include "model/cell_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const keldray::CellTable cells = [] {
    keldray::CellTable t;
    keldray::BuildCellTable(t);
    return t;
  }();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  keldray::ImportProfile profile;
  int group = 0;
  while (!input.empty()) {
    const auto end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.starts_with("K=")) {
      if (auto entry = keldray::ParseImportEntry(line.substr(2));
          entry && profile.entries.size() < keldray::ImportProfile::kMaxEntries) {
        profile.entries.push_back(*entry);
      }
      continue;
    }
    const std::string_view prepared = keldray::PrepareImportLine(line);
    const keldray::ImportMatch match = keldray::MatchImportLine(profile, cells, prepared, group);
    if (match.kind == keldray::ImportMatch::Kind::Group) group = match.group;
    const keldray::LineNumbers numbers = keldray::ParseLineNumbers(prepared);
    if (!std::isfinite(numbers.last) || !std::isfinite(numbers.beforeLast)) std::abort();
  }
  return 0;
}
