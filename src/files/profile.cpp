#include "files/profile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "files/file_io.h"
#include "model/text.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kWriteError =
    "Error writing to KELDRAY.INI. Please check that the file exists and is writeable. You can continue but your "
    "profile change is not recorded";

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

// The first `limit` characters of a UTF-8 text. Bytes that are not valid UTF-8 still count: a
// continuation byte belongs to the character before it only up to four bytes in all.
std::string_view CutToCharacters(std::string_view s, std::size_t limit) {
  std::size_t characters = 0;
  std::size_t run = 0;  // bytes of the current character so far
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool continuation = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && run > 0 && run < 4;
    if (continuation) {
      ++run;
      continue;
    }
    if (++characters > limit) return s.substr(0, i);
    run = 1;
  }
  return s;
}

// Byte offsets of one line in the file.
struct Line {
  std::size_t begin = 0;
  std::size_t textEnd = 0;  // before its CR LF or LF
  std::size_t end = 0;      // after it; equal to textEnd on a last line without a line break
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos < text.size()) {
    const std::size_t lf = text.find('\n', pos);
    Line line{pos, text.size(), text.size()};
    if (lf != std::string_view::npos) {
      line.textEnd = lf > pos && text[lf - 1] == '\r' ? lf - 1 : lf;
      line.end = lf + 1;
    }
    lines.push_back(line);
    pos = line.end;
  }
  return lines;
}

enum class LineKind { Header, Entry, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;       // section or key
  std::size_t valueBegin = 0;  // entries: offset in the line of the value, after "=" and blanks
};

ParsedLine ParseLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos || line[first] == ';') return {};
  if (line[first] == '[') {
    const std::size_t close = line.find(']', first);
    if (close == std::string_view::npos) return {};
    return {LineKind::Header, Trim(line.substr(first + 1, close - first - 1))};
  }
  const std::size_t equals = line.find('=', first);
  if (equals == std::string_view::npos) return {};
  const std::string_view key = Trim(line.substr(first, equals - first));
  if (key.empty()) return {};
  const std::size_t value = line.find_first_not_of(kBlanks, equals + 1);
  return {LineKind::Entry, key, value == std::string_view::npos ? line.size() : value};
}

// Where a section and a key of it stand in the file; indexes into the lines, -1 when missing.
struct Location {
  int header = -1;
  int lastFilled = -1;  // the section's last line that is not blank (its header when there is none)
  int entry = -1;
};

Location Find(std::string_view text, const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Location at;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const std::string_view line = text.substr(lines[i].begin, lines[i].textEnd - lines[i].begin);
    const ParsedLine parsed = ParseLine(line);
    if (parsed.kind == LineKind::Header) {
      if (at.header >= 0) break;
      if (EqualsIgnoringCase(parsed.name, section)) at.header = at.lastFilled = i;
      continue;
    }
    if (at.header < 0) continue;
    if (!Trim(line).empty()) at.lastFilled = i;
    if (parsed.kind == LineKind::Entry && at.entry < 0 && EqualsIgnoringCase(parsed.name, key)) at.entry = i;
  }
  return at;
}

std::string_view LineText(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.textEnd - line.begin);
}

// New lines follow the file's own line breaks; a file without any gets CR LF like the installed one.
std::string_view LineBreakOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return "\r\n";
  return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// The line break that ends a last line which had none. A line that ends in CR takes CR LF even in a
// file of LF breaks: a bare LF would make its CR part of the break and drop it from the value.
std::string_view BreakAfter(std::string_view lineText, std::string_view eol) {
  return lineText.ends_with('\r') ? "\r\n" : eol;
}

bool Storable(std::string_view section, std::string_view key, std::string_view value) {
  const auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
  if (section.empty() || key.empty() || hasBreak(section) || hasBreak(key) || hasBreak(value)) return false;
  if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) return false;
  return key.front() != '[' && key.front() != ';';
}

void SetValue(std::string& text, std::string_view section, std::string_view key, std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const Location at = Find(text, lines, section, key);
  if (at.entry >= 0) {
    const Line& line = lines[at.entry];
    const std::size_t valueBegin = line.begin + ParseLine(LineText(text, line)).valueBegin;
    text.replace(valueBegin, line.textEnd - valueBegin, value);
    return;
  }

  const std::string_view eol = LineBreakOf(text);
  std::string entry;
  entry.append(key).append("=").append(value).append(eol);
  if (at.header >= 0) {
    const Line& last = lines[at.lastFilled];
    if (last.end == last.textEnd) entry.insert(0, BreakAfter(LineText(text, last), eol));  // it had no line break
    text.insert(last.end, entry);
    return;
  }

  if (!lines.empty()) {
    const Line& last = lines.back();
    if (last.end == last.textEnd) text.append(BreakAfter(LineText(text, last), eol));
    if (!Trim(LineText(text, last)).empty()) text.append(eol);  // a blank line between sections
  }
  text.append("[").append(section).append("]").append(eol).append(entry);
}

// The value of an entry line as Read returns it.
std::string ValueOf(std::string_view line) {
  std::string_view value = Trim(line.substr(ParseLine(line).valueBegin));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(CutToCharacters(value, Profile::kMaxValueLength));
}

// Far more than any profile holds; bounds what a damaged or wrong file can make us allocate.
constexpr size_t kMaxProfileSize = 16 << 20;

}  // namespace

Profile::Profile(std::string path) : path_(std::move(path)) {}

std::string Profile::Read(std::string_view section, std::string_view key) const {
  return ProfileSnapshot(*this).Read(section, key);
}

ProfileSnapshot::ProfileSnapshot(const Profile& profile) {
  std::error_code ec;
  if (!fs::is_regular_file(profile.Path(), ec) || !ReadWholeFile(profile.Path(), kMaxProfileSize, text_).ok) {
    text_.clear();
  }
}

std::string ProfileSnapshot::Read(std::string_view section, std::string_view key) const {
  const std::string_view text = text_;
  const std::vector<Line> lines = SplitLines(text);
  const Location at = Find(text, lines, Trim(section), Trim(key));
  if (at.entry < 0) return {};
  return ValueOf(LineText(text, lines[at.entry]));
}

std::vector<std::pair<std::string, std::string>> Profile::ReadSection(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  std::string text;
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec) || !ReadWholeFile(path_, kMaxProfileSize, text).ok) return entries;
  section = Trim(section);
  bool inSection = false;
  for (const Line& line : SplitLines(text)) {
    const std::string_view lineText = LineText(text, line);
    const ParsedLine parsed = ParseLine(lineText);
    if (parsed.kind == LineKind::Header) {
      if (inSection) break;
      inSection = EqualsIgnoringCase(parsed.name, section);
    } else if (inSection && parsed.kind == LineKind::Entry) {
      entries.emplace_back(parsed.name, ValueOf(lineText));
    }
  }
  return entries;
}

namespace {

// The profile's text for a change; false when the file may not be written. Links, read-only
// files and anything but a regular file are handled as for every file written.
bool TextToChange(const std::string& path, std::string& text) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) {
    return fs::is_regular_file(status) && !IsReadOnlyFile(path) && ReadWholeFile(path, kMaxProfileSize, text).ok;
  }
  return status.type() == fs::file_type::not_found;
}

}  // namespace

bool Profile::Write(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (!Storable(section, key, value)) return false;
  std::string text;
  if (!TextToChange(path_, text)) return false;
  SetValue(text, section, key, value);
  return ReplaceFile(path_, text).ok;
}

std::vector<std::string> Profile::SectionLines(std::string_view section) const {
  std::vector<std::string> body;
  std::string text;
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec) || !ReadWholeFile(path_, kMaxProfileSize, text).ok) return body;
  const std::vector<Line> lines = SplitLines(text);
  const Location at = Find(text, lines, Trim(section), {});
  for (int i = at.header + 1; at.header >= 0 && i <= at.lastFilled; ++i) body.emplace_back(LineText(text, lines[i]));
  return body;
}

bool Profile::WriteSection(std::string_view section, const std::vector<std::string>& body) {
  section = Trim(section);
  if (!Storable(section, "K", "")) return false;
  for (const std::string& line : body) {
    if (line.find_first_of("\r\n") != std::string::npos) return false;
  }
  std::string text;
  if (!TextToChange(path_, text)) return false;
  const std::vector<Line> lines = SplitLines(text);
  const Location at = Find(text, lines, section, {});
  const std::string_view eol = LineBreakOf(text);
  std::string joined;
  for (const std::string& line : body) joined.append(line).append(eol);
  if (at.header >= 0) {
    const Line& header = lines[at.header];
    const Line& last = lines[at.lastFilled];
    std::size_t begin = header.end, end = last.end;
    if (header.end == header.textEnd) joined.insert(0, eol);  // the header ended the file
    if (at.lastFilled == at.header) end = begin;
    // Keep the file's own ending: no line break after the last line when it had none.
    if (last.end == last.textEnd && at.lastFilled != at.header && !joined.empty())
      joined.resize(joined.size() - eol.size());
    text.replace(begin, end - begin, joined);
  } else {
    if (!lines.empty()) {
      const Line& last = lines.back();
      if (last.end == last.textEnd) text.append(eol);
      if (!Trim(LineText(text, last)).empty()) text.append(eol);
    }
    text.append("[").append(section).append("]").append(eol).append(joined);
  }
  return ReplaceFile(path_, text).ok;
}

std::string ReadProfile(const Profile& profile, std::string_view section, std::string_view key) {
  return profile.Read(section, key);
}

void WriteProfile(Profile& profile, Host& host, std::string_view section, std::string_view key,
                  std::string_view value) {
  if (profile.Write(section, key, value)) return;
  host.SetPointer(Pointer::Normal);
  host.ShowMessage({std::string(kErrorTitle), std::string(kWriteError), MessageIcon::Warning, MessageButtons::Ok});
}

}  // namespace keldray
