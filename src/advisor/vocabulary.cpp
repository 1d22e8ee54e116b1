// Reading the advisor's vocabulary from the profile.
//
//   [Synonyms]  Kn = number "," text      text empty: the field's own row; else a line under it
//   [KeyWords]  Kn = KEYWORD number ...   the cells (by file number) a word beginning KEYWORD finds
//
// Keys run from K0 upwards and stop at the first missing or empty one, at K1000 at the latest.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "advisor/advisor.h"

namespace keldray {

namespace {

int CellWithFileNumber(const CellTable& cells, int fileNumber) {
  for (int cell = 1; cell <= cells.CellCount(); ++cell) {
    if (cells[cell].FileNumber == fileNumber) return cell;
  }
  return -1;
}

}  // namespace

std::vector<std::string> ReadAdvisorSection(const Profile& profile, std::string_view section) {
  std::map<std::string, std::string> byKey;
  for (auto& [key, value] : profile.ReadSection(section)) {
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    byKey.emplace(std::move(upper), std::move(value));
  }
  std::vector<std::string> values;
  for (int n = 0; n <= kAdvisorLastKey; ++n) {
    const auto it = byKey.find("K" + std::to_string(n));
    if (it == byKey.end() || it->second.empty()) break;
    values.push_back(std::move(it->second));
  }
  return values;
}

std::optional<int> ReadVocabularyNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double value = 0;
  // Digits beyond the 16-bit range only need to be seen as too large, never summed exactly.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(value * 10 + (text[i] - '0'), 1e9);
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) value += (text[i] - '0') * scale;
  }
  const double rounded = std::round(negative ? -value : value);
  if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(rounded);
}

void DataEntryAdvisor::ReadAdvisorSections(const Profile& profile, const CellTable& cells, Host& host) {
  if (!SetVocabulary(ReadAdvisorSection(profile, "Synonyms"), ReadAdvisorSection(profile, "KeyWords"), cells)) {
    host.SetPointer(Pointer::NoDrop);
    host.ShowMessage({std::string(kTitle), std::string(kAdvisorMissingText), MessageIcon::Warning, MessageButtons::Ok});
    host.SetPointer(Pointer::Normal);
  }
}

bool DataEntryAdvisor::SetVocabulary(const std::vector<std::string>& synonyms, std::vector<std::string> keywords,
                                     const CellTable& cells) {
  synonyms_.clear();
  for (const std::string& value : synonyms) {
    SynonymEntry entry;
    const std::size_t comma = value.find(',');
    entry.Text = comma == std::string::npos ? value : value.substr(comma + 1);
    const std::optional<int> number = ReadVocabularyNumber(value);
    entry.FileNumber = number.value_or(-1);
    entry.Cell = number ? CellWithFileNumber(cells, *number) : -1;
    synonyms_.push_back(std::move(entry));
  }
  keywords_.clear();
  for (std::string& value : keywords) {
    // The search stops early at the first line past the word, so the order must be exact.
    keywords_.insert(std::upper_bound(keywords_.begin(), keywords_.end(), value), std::move(value));
  }
  ranked_.Build(keywords_, synonyms_, cells);
  drawn_.reset();
  lastSearch_ = {};
  return !synonyms_.empty() && !keywords_.empty();
}

}  // namespace keldray
