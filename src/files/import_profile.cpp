/*
 * Reads import profiles from KELDRAY.INI and applies them to the lines of another program's text
 * file. LoadImportProfile fills an ImportProfile from the keys K0, K1, ... through
 * ParseImportEntry, and keeps it cached by section name. For each line, PrepareImportLine strips
 * it. MatchImportLine then finds the first entry of the current group whose label fits the line,
 * comparing one UTF-8 character at a time through NextCharacter and FoldCase, and maps the entry's
 * number to a cell by FileNumber. ParseLineNumbers reads the line's last two numbers with
 * LeadingNumber.
 */
#include "files/import_profile.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "model/text.h"

namespace keldray {

namespace {

constexpr std::string_view kNumeric = "0123456789Ee.+-";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumeric(char c) { return kNumeric.find(c) != std::string_view::npos; }

// Whole numbers in the profile are 16-bit; halves round away from zero.
std::int16_t ToInt16(double v) {
  constexpr double kLow = std::numeric_limits<std::int16_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int16_t>::max();
  const double rounded = std::round(v);
  if (std::isnan(rounded)) return 0;
  return static_cast<std::int16_t>(rounded < kLow ? kLow : rounded > kHigh ? kHigh : rounded);
}

// Only the character right after the comma is looked at, so ", S" with a blank before the letter
// gives Add.
ImportCode CodeOf(char c) {
  switch (c) {
    case 'S':
    case 's':
      return ImportCode::Set;
    case '-':
      return ImportCode::Subtract;
    case 'P':
    case 'p':
      return ImportCode::AddBeforeLast;
    case 'M':
    case 'm':
      return ImportCode::SubtractBeforeLast;
    case 'F':
    case 'f':
      return ImportCode::Funding;
    case 'K':
    case 'k':
      return ImportCode::Group;
    default:
      return ImportCode::Add;
  }
}

// One character of UTF-8 text, moving i past it. A byte that starts no valid sequence stands for
// itself, as a code point no valid text has, so it matches only the same byte.
char32_t NextCharacter(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
  if (extra == 0) return s[i++];
  if (extra > 0 && i + extra < s.size()) {
    // The mask keeps the lead byte's payload bits: 5 for two bytes, 4 for three, 3 for four. For
    // "é" (C3 A9), cp starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (valid) {
      i += extra + 1;
      return cp;
    }
  }
  // Only the lead byte is consumed, so the byte after it is tried as the start of the next
  // character. Invalid leads, all 0x80 or above, land in 0xDC80-0xDCFF.
  ++i;
  return 0xDC00 + lead;
}

// Letter case is ignored for the letters Windows-1252 has: ASCII, Latin-1, and S, Z, OE, Y with
// their diacritics.
char32_t FoldCase(char32_t c) {
  // Only upper case is mapped to lower case, so FitLabel folds both sides before comparing. 0xD7
  // is the multiplication sign, not a letter.
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  // Š, Œ and Ž have their lower case one code point up; Ÿ's is ÿ at 0xFF.
  switch (c) {
    case 0x160:
    case 0x152:
    case 0x17D:
      return c + 1;
    case 0x178:
      return 0xFF;
    default:
      return c;
  }
}

enum class LabelFit { None, Whole, Star };

// How a label fits the start of a line; for Whole, `after` is where the line goes on.
LabelFit FitLabel(std::string_view label, std::string_view line, std::size_t& after) {
  std::size_t li = 0;
  std::size_t ti = 0;
  while (li < label.size()) {
    const char32_t a = NextCharacter(label, li);
    const bool differs = ti >= line.size() || FoldCase(a) != FoldCase(NextCharacter(line, ti));
    // Reaching the line's end counts as a difference, so "Rev*" fits the line "Rev" as Star, while
    // "Revenue" does not fit "Rev" at all.
    if (differs) return a == '*' && li == label.size() ? LabelFit::Star : LabelFit::None;
  }
  after = ti;
  return LabelFit::Whole;
}

bool Matches(std::string_view label, std::string_view line) {
  std::size_t after = 0;
  switch (FitLabel(label, line, after)) {
    case LabelFit::Star:
      return true;
    case LabelFit::Whole: {
      const std::string_view rest = line.substr(after);
      // A single blank before the numbers is not enough: "Revenue 1000" fails and "Revenue  1000"
      // passes.
      return rest.starts_with('"') || rest.starts_with(" \"") || rest.starts_with("  ");
    }
    case LabelFit::None:
      break;
  }
  return false;
}

int CellOfFileNumber(const CellTable& cells, int number) {
  for (int i = 1; i <= cells.CellCount(); ++i) {
    if (cells[i].FileNumber == number) return i;
  }
  return 0;
}

// A number too large or too small for a double: the power of ten of its first significant digit
// tells which.
double OutOfRange(std::string_view mantissa, long exponent) {
  // power ends as the power of ten of the first nonzero digit: "123.4" gives 2, and "0.005" gives
  // -3 because each zero after the point counts down. Adding the exponent places the true value
  // above or below the double range, so "0.005" with e400 gives 397 and reads as the largest
  // double.
  long power = 0;
  bool point = false;
  bool significant = false;
  for (const char c : mantissa) {
    if (c == '.') {
      point = true;
    } else if (IsDigit(c) && !significant) {
      if (point) --power;
      significant = c != '0';
    } else if (IsDigit(c) && !point) {
      ++power;
    }
  }
  const double magnitude = power + exponent > 0 ? std::numeric_limits<double>::max() : 0.0;
  return mantissa.starts_with('-') ? -magnitude : magnitude;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  std::string mantissa;
  // std::from_chars takes no leading '+', so a plus sign is dropped while a minus is kept.
  if (text[i] == '+' || text[i] == '-') {
    if (text[i] == '-') mantissa += '-';
    ++i;
  }
  // digits counts both sides of the point, so ".5" and "5." are numbers but "-." is not.
  int digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) mantissa += text[i];
  if (i < text.size() && text[i] == '.') {
    mantissa += text[i++];
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) mantissa += text[i];
  }
  if (digits == 0) return 0;

  // An exponent counts only with at least one digit: "5E" is 5.
  long exponent = 0;
  std::string number = mantissa;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    const bool negative = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) {
        // Once the exponent reaches 100000 further digits are skipped, so the long cannot
        // overflow.
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      }
      if (negative) exponent = -exponent;
      number += 'e' + std::to_string(exponent);
    }
  }

  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) return OutOfRange(mantissa, exponent);
  return error == std::errc() ? value : 0;
}

// The value grammar is written above the declarations in import_profile.h.
std::optional<ImportEntry> ParseImportEntry(std::string_view value) {
  const std::size_t quote = value.find("\",");
  if (quote == std::string_view::npos) return std::nullopt;
  ImportEntry entry;
  if (quote > 0) entry.label = std::string(value.substr(1, quote - 1));
  const std::string_view rest = value.substr(quote + 2);
  entry.number = ToInt16(LeadingNumber(rest));
  const std::size_t comma = rest.find(',');
  if (comma != std::string_view::npos) {
    const std::string_view fromCode = rest.substr(comma + 1);
    if (!fromCode.empty()) entry.code = CodeOf(fromCode.front());
    const std::size_t groupComma = fromCode.find(',');
    if (groupComma != std::string_view::npos) entry.group = ToInt16(LeadingNumber(fromCode.substr(groupComma + 1)));
  }
  return entry;
}

bool LoadImportProfile(ImportProfile& loaded, const Profile& ini, Host& host, std::string_view name) {
  if (!loaded.name.empty() && EqualsIgnoringCase(loaded.name, name)) return true;
  loaded.name = std::string(name);
  // The old entries are dropped before reading, so a failed load leaves no profile loaded rather
  // than the previous one.
  loaded.entries.clear();
  // One reading for all the keys: a profile of megabytes read again per key took seconds.
  const ProfileSnapshot snapshot(ini);
  // Keys are read as K0, K1, ... without gaps: a K5 whose value lacks '",' ends the list at five
  // entries, whatever K6 holds.
  while (loaded.entries.size() < ImportProfile::kMaxEntries) {
    const auto entry = ParseImportEntry(snapshot.Read(name, "K" + std::to_string(loaded.entries.size())));
    if (!entry) break;
    loaded.entries.push_back(*entry);
  }
  if (!loaded.entries.empty()) return true;

  loaded.name.clear();
  host.SetPointer(Pointer::NoDrop);
  host.ShowMessage({std::string(kTitle),
                    std::string(name) +
                        " is not properly defined in your KELDRAY.INI file. You may need to re-install your software.",
                    MessageIcon::Warning, MessageButtons::Ok});
  host.SetPointer(Pointer::Normal);
  return false;
}

// Only spaces are trimmed, not tabs. `  "Revenue  ",  1000 ` becomes `Revenue  ",  1000`, where
// Matches finds the label followed by two blanks.
std::string_view PrepareImportLine(std::string_view line) {
  const auto trim = [](std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  line = trim(line);
  if (line.starts_with('"')) line = trim(line.substr(1));
  return line;
}

ImportMatch MatchImportLine(const ImportProfile& profile, const CellTable& cells, std::string_view line, int group) {
  for (const ImportEntry& entry : profile.entries) {
    if (entry.group != group || !Matches(entry.label, line)) continue;
    if (entry.code == ImportCode::Group) return {ImportMatch::Kind::Group, 0, entry.code, entry.number};
    // An entry whose FileNumber matches no cell falls through, so a later entry with the same
    // label can still claim the line.
    if (const int cell = CellOfFileNumber(cells, entry.number); cell != 0) {
      return {ImportMatch::Kind::Cell, cell, entry.code, 0};
    }
  }
  return {};
}

LineNumbers ParseLineNumbers(std::string_view line) {
  // The search starts at index 1, so the first character always belongs to the label. A line
  // shorter than two characters, or one with no separator, has no numbers and yields 0 and 0.
  const std::size_t labelEnd = line.size() < 2 ? std::string_view::npos : line.find_first_of(",\t \"", 1);
  const std::size_t start = labelEnd == std::string_view::npos ? line.size() : labelEnd;

  // Each call reads the number whose run ends at or before `end`, and moves `end` before that run.
  std::size_t end = line.size();
  auto previousNumber = [&]() {
    while (end > start && !IsNumeric(line[end - 1])) --end;
    std::size_t begin = end;
    while (begin > start && IsNumeric(line[begin - 1])) --begin;
    // LeadingNumber stops at the first character that cannot continue a number, so the run "12-3"
    // gives 12.
    const double value = begin < end ? LeadingNumber(line.substr(begin)) : 0;
    end = begin;
    return value;
  };
  LineNumbers numbers;
  numbers.last = previousNumber();
  numbers.beforeLast = previousNumber();
  return numbers;
}

}  // namespace keldray
