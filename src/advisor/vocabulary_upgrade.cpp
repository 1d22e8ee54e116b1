// Bringing a profile's advisor vocabulary up to the shipped one.

#include "advisor/vocabulary_upgrade.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "advisor/advisor.h"

namespace keldray {

namespace {

// The key of each section's mark. A profile stores it as "Version=N,FINGERPRINT" and the shipped
// file as "Version=N".
constexpr std::string_view kVersionKey = "Version";

// Pairs a section name with the function that combines a person's own lines with the shipped ones;
// kSections holds the two in use.
struct Section {
  std::string_view name;
  std::vector<std::string> (*merge)(const std::vector<std::string>& own, const std::vector<std::string>& shipped);
};

struct Mark {
  int version = 0;  // 0: no mark
  std::string fingerprint;
};

// Leading digits are the version and whatever follows a comma is the fingerprint. "3,00ab" gives 3
// and "00ab", and "7" gives 7 with no fingerprint. An empty or non-numeric value gives 0, the same
// as no mark. Digits stop being read once the version reaches 100000, so it cannot overflow, and
// the fingerprint is then left empty.
Mark ReadMark(const Profile& profile, std::string_view section) {
  const std::string value = profile.Read(section, kVersionKey);
  Mark mark;
  std::size_t i = 0;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9' && mark.version < 100000) {
    mark.version = mark.version * 10 + (value[i++] - '0');
  }
  if (i < value.size() && value[i] == ',') mark.fingerprint = value.substr(i + 1);
  return mark;
}

// The line's first word in capitals, so "rent 12" and "RENT 14" share one key; only the copy taken
// by value is changed.
std::string FirstWord(std::string line) {
  for (char& c : line) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return Next_Word(line);
}

// Shipped keyword lines, then the person's: a keyword of their own as they wrote it, and the
// numbers they added to a shipped keyword after the shipped ones.
std::vector<std::string> MergeKeywords(const std::vector<std::string>& own, const std::vector<std::string>& shipped) {
  std::vector<std::string> merged = shipped;
  std::map<std::string, std::size_t> byKeyword;
  // emplace keeps the first index when a shipped keyword repeats, so a person's numbers join its
  // first line.
  for (std::size_t i = 0; i < merged.size(); ++i) byKeyword.emplace(FirstWord(merged[i]), i);
  for (const std::string& line : own) {
    const std::string keyword = FirstWord(line);
    const auto it = byKeyword.find(keyword);
    if (it == byKeyword.end()) {
      // Once the new keyword is registered, a later own line with the same keyword adds its
      // numbers to this line instead of adding another line.
      byKeyword.emplace(keyword, merged.size());
      merged.push_back(line);
      continue;
    }
    // Example: shipped "RENT 12 14" and own "rent 14 20" give "RENT 12 14 20". The 14 is skipped
    // because it is already there, compared as text.
    std::string& target = merged[it->second];
    std::string rest = line;
    // Takes the keyword off the front, leaving only the numbers to walk.
    Next_Word(rest);
    std::string shippedNumbers = target;
    Next_Word(shippedNumbers);
    std::vector<std::string> have;
    for (std::string n = Next_Word(shippedNumbers); !n.empty(); n = Next_Word(shippedNumbers)) have.push_back(n);
    for (std::string n = Next_Word(rest); !n.empty(); n = Next_Word(rest)) {
      // A 0 after the first number would end the line.
      if (ReadVocabularyNumber(n) == 0 || std::find(have.begin(), have.end(), n) != have.end()) continue;
      target += " " + n;
      have.push_back(n);
    }
  }
  return merged;
}

// Shipped synonym lines, with each line of the person's own after the last line of its field
// (at the end when the shipped list does not have the field).
std::vector<std::string> MergeSynonyms(const std::vector<std::string>& own, const std::vector<std::string>& shipped) {
  std::vector<std::string> merged = shipped;
  for (const std::string& line : own) {
    // An own line already present, whether shipped or added earlier in this loop, is not added
    // twice.
    if (std::find(merged.begin(), merged.end(), line) != merged.end()) continue;
    const auto number = ReadVocabularyNumber(line);
    auto at = merged.end();
    for (auto it = merged.begin(); it != merged.end(); ++it) {
      // The last line with the same number wins, so own lines inserted earlier in this loop count
      // too and several lines of one field keep their order.
      if (ReadVocabularyNumber(*it) == number) at = it + 1;
    }
    merged.insert(at, line);
  }
  return merged;
}

constexpr Section kSections[] = {{"Synonyms", MergeSynonyms}, {"KeyWords", MergeKeywords}};

bool Holds(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

VocabularyUpgrade UpgradeSection(Profile& profile, const Profile& shipped, const std::vector<Profile>& earlier,
                                 const Section& section) {
  const Mark shippedMark = ReadMark(shipped, section.name);
  const std::vector<std::string> shippedValues = ReadAdvisorSection(shipped, section.name);
  // Nothing is written unless the shipped section has both a mark and values and the profile's
  // mark is lower; otherwise the whole section is rewritten.
  if (shippedMark.version == 0 || shippedValues.empty()) return VocabularyUpgrade::Current;
  const Mark mark = ReadMark(profile, section.name);
  if (mark.version >= shippedMark.version) return VocabularyUpgrade::Current;

  const std::vector<std::string> taken = ReadAdvisorSection(profile, section.name);
  std::vector<std::vector<std::string>> before;
  for (const Profile& vocabulary : earlier) before.push_back(ReadAdvisorSection(vocabulary, section.name));
  // The section counts as unchanged when it is empty, when a marked profile's lines still hash to
  // its stored fingerprint, or when an unmarked profile holds exactly the lines of one earlier
  // vocabulary.
  bool unchanged = taken.empty() || (mark.version > 0 && VocabularyFingerprint(taken) == mark.fingerprint);
  for (const std::vector<std::string>& values : before) unchanged |= mark.version == 0 && values == taken;
  // The person's own lines: those no vocabulary shipped.
  std::vector<std::string> own;
  for (const std::string& line : taken) {
    // A line that any shipped vocabulary held is not the person's own, even if it has since left
    // the shipped list, so such lines do not come back through the merge.
    const bool shippedOnce = Holds(shippedValues, line) ||
                             std::any_of(before.begin(), before.end(), [&](const auto& v) { return Holds(v, line); });
    if (!shippedOnce) own.push_back(line);
  }
  std::vector<std::string> values = unchanged ? shippedValues : section.merge(own, shippedValues);
  // At most kAdvisorLastKey + 1 lines are written, as keys K0 to kAdvisorLastKey; the tail of a
  // longer list is dropped.
  values.resize(std::min<std::size_t>(values.size(), kAdvisorLastKey + 1));

  // The shipped section's comments, the mark, then the lines.
  std::vector<std::string> body;
  for (const std::string& line : shipped.SectionLines(section.name)) {
    const std::size_t first = line.find_first_not_of(" \t");
    // Only the shipped section's blank and ";" comment lines are copied; its keys are written anew
    // below.
    if (first == std::string::npos || line[first] == ';') body.push_back(line);
  }
  // The fingerprint is that of the shipped lines. A merged section's lines differ from it, so the
  // next upgrade sees the section as changed and keeps its own lines again.
  body.push_back(std::string(kVersionKey) + "=" + std::to_string(shippedMark.version) + "," +
                 VocabularyFingerprint(shippedValues));
  for (std::size_t n = 0; n < values.size(); ++n) {
    const std::string& value = values[n];
    // A value in quotes, or with blanks at either end, would lose them when read back: a pair
    // of quotes around it keeps it whole.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted = !value.empty() && ((value.size() >= 2 && value.front() == '"' && value.back() == '"') ||
                                           blank(value.front()) || blank(value.back()));
    // Keys are numbered from K0 in list order; for example a fourth value "  x" is written as K3="
    // x".
    body.push_back("K" + std::to_string(n) + "=" + (quoted ? "\"" + value + "\"" : value));
  }
  if (!profile.WriteSection(section.name, body)) return VocabularyUpgrade::Failed;
  return unchanged ? VocabularyUpgrade::Replaced : VocabularyUpgrade::Merged;
}

}  // namespace

// Hashes the bytes of all values in order, with a newline byte between values so that ["AB","C"]
// and ["A","BC"] differ. The text is always 16 lowercase hex digits, zero-padded.
std::string VocabularyFingerprint(const std::vector<std::string>& values) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ULL;
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) add('\n');
    for (char c : values[i]) add(static_cast<unsigned char>(c));
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

VocabularyUpgrades UpgradeAdvisorVocabulary(Profile& profile, const Profile& shipped,
                                            const std::vector<Profile>& earlier) {
  VocabularyUpgrades result;
  // The two sections are upgraded independently, synonyms first; a failed write of one does not
  // stop the other.
  result.synonyms = UpgradeSection(profile, shipped, earlier, kSections[0]);
  result.keywords = UpgradeSection(profile, shipped, earlier, kSections[1]);
  return result;
}

std::vector<Profile> EarlierVocabularies(const std::string& programFolder) {
  std::vector<Profile> earlier;
  // Files are probed from vocabulary-1.ini upward and the first missing one ends the list, so a
  // gap hides any later file; at most 999 are read.
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path path =
        std::filesystem::path(programFolder) / "advisor" / ("vocabulary-" + std::to_string(n) + ".ini");
    std::error_code ec;
    // The error_code overload keeps a filesystem error from throwing; such a path counts as
    // missing.
    if (!std::filesystem::is_regular_file(path, ec)) break;
    earlier.emplace_back(path.string());
  }
  return earlier;
}

}  // namespace keldray
