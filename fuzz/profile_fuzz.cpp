// libFuzzer target: the profile reader and writer. The input's first line is
// "section|key|value", the rest the text of KELDRAY.INI. The key is written, then read back: it must
// read as written (blanks at either end and one pair of enclosing quotes dropped, at most 1023
// characters), every other key of the file must keep its value, and a refused write must leave the
// file byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_io.h"
#include "files/profile.h"
#include "fuzz_files.h"
#include "model/text.h"

namespace {

std::string_view Trim(std::string_view s) { return keldray::TrimBlanks(s); }

// The (section, key) pairs the file's entry lines name, as a reader sees them.
std::vector<std::pair<std::string, std::string>> Keys(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::string section;
  while (!text.empty() && keys.size() < 64) {
    const auto end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('[') && line.find(']') != std::string_view::npos) {
      section = std::string(Trim(line.substr(1, line.find(']') - 1)));
    } else if (const auto equals = line.find('='); equals != std::string_view::npos && !line.starts_with(';')) {
      keys.emplace_back(section, std::string(Trim(line.substr(0, equals))));
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view head = input.substr(0, newline);
  const std::string_view text = input.substr(newline + 1);
  const auto bar1 = head.find('|');
  const auto bar2 = bar1 == std::string_view::npos ? bar1 : head.find('|', bar1 + 1);
  if (bar2 == std::string_view::npos) return 0;
  const std::string_view section = head.substr(0, bar1), key = head.substr(bar1 + 1, bar2 - bar1 - 1);
  const std::string_view value = head.substr(bar2 + 1);

  fuzzing::WriteScratch(text);
  keldray::Profile profile(fuzzing::ScratchFile());
  const auto keys = Keys(text);
  std::vector<std::string> before;
  {
    const keldray::ProfileSnapshot snapshot(profile);
    for (const auto& [s, k] : keys) before.push_back(snapshot.Read(s, k));
  }

  if (!profile.Write(section, key, value)) {
    std::string after;
    if (!keldray::ReadWholeFile(profile.Path(), std::size_t{1} << 26, after).ok || after != text) std::abort();
    return 0;
  }
  std::string_view expected = Trim(value);
  if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"') {
    expected = expected.substr(1, expected.size() - 2);
  }
  const std::string read = profile.Read(section, key);
  if (expected.size() <= keldray::Profile::kMaxValueLength ? read != expected : !expected.starts_with(read)) {
    std::abort();
  }
  const keldray::ProfileSnapshot snapshot(profile);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& [s, k] = keys[i];
    const bool written = keldray::EqualsIgnoringCase(s, Trim(section)) && keldray::EqualsIgnoringCase(k, Trim(key));
    if (!written && snapshot.Read(s, k) != before[i]) std::abort();
  }
  return 0;
}
