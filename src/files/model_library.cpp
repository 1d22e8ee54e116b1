/*
 * Turns the model library's catalogue and read-me into usable data, decides which catalogue names
 * may become files and which of them the download folder still lacks, and reads the download
 * settings from the profile's [Defaults] section. ParseCatalog sorts each entry into kept, refused
 * or repeated names, using IsPlainFileName. BuildDownloadList then checks the kept names against
 * the download folder that DownloadFolder, SettleDownloadFolder or SetLocalModelDirectory gives.
 * SettledSetting is the one path that writes the folder setting back, and RequestTimeout writes
 * its own default back.
 */
#include "files/model_library.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "files/cp1252.h"
#include "files/file_io.h"
#include "files/profile.h"
#include "files/startup.h"
#include "model/host.h"
#include "model/text.h"

namespace keldray {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaults = "Defaults";
constexpr int kDefaultTimeout = 30;

// Callers join the result straight to file names, so an empty folder stays empty rather than
// becoming "/".
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // A length of 0 is a continuation byte or an invalid lead byte. The lead bytes 0xC0 and 0xC1
    // could only start overlong forms of ASCII, so they are refused too.
    if (length == 0 || (length == 2 && c < 0xC2) || i + length > s.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The code point of the valid UTF-8 sequence at i, which then moves past it.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // Relies on the sequence having passed ValidUtf8, because the lead byte alone fixes the length
  // here.
  const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for two bytes. So "é" (C3 A9) gives
  // 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += length;
  return c;
}

// Characters that turn the text around them (U+202E makes "bidi\u202eNIF.txt" show as
// "biditxt.FIN") or show as nothing at all, so that a name would read as another name.
bool ShowsAsSomethingElse(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kRanges[] = {
      {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
      {0x180B, 0x180F}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
      {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF9, 0xFFFB}, {0x1D173, 0x1D17A},
      {0xE0000, 0xE0FFF},
  };
  for (const Range& r : kRanges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

// The leading integer of a text, as the profile's numbers are read: "45s" is 45, "abc" is 0.
long LeadingInteger(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  // A "+" sign is passed over and a "-" sign makes the result negative. A sign with no digits
  // after it gives 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once the value passes 1,000,000,000, any further digits are ignored.
    if (value > 1'000'000'000) break;  // far beyond any time-out
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// The hidden folder earlier versions wrote back as the default; File > Open never showed it.
std::string HiddenDefaultFolder() {
  // Uses XDG_DATA_HOME when it is set and not empty. Otherwise it uses HOME/.local/share, or
  // "./.local/share" when HOME is missing.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return (fs::path(data) / "keldray" / "Models").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / "keldray" / "Models").string();
}

// [Defaults] ModelDownload as written; empty, or the old hidden default, counts as unset.
std::string ReadSetting(const Profile& profile) {
  std::string folder = profile.Read(kDefaults, "ModelDownload");
  // Only an exact string match counts as the old folder, so a trailing "/" or any other spelling
  // is kept as a real setting.
  return folder == HiddenDefaultFolder() ? std::string() : folder;
}

// [Defaults] ModelDownload as written, the default written back when it is unset.
std::string SettledSetting(Profile& profile, Host& host) {
  std::string folder = ReadSetting(profile);
  if (folder.empty()) {
    folder = DefaultDownloadFolder();
    // Written back so that later reads of the profile find the folder actually used.
    WriteProfile(profile, host, kDefaults, "ModelDownload", folder);
  }
  return folder;
}

}  // namespace

Catalog ParseCatalog(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Catalog catalog;
  // The views point into the caller's text, which outlives this function, while the catalogue
  // keeps its own copies of the names.
  std::unordered_set<std::string_view> seen;  // views into text
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
      text = {};
    } else {
      // A CR LF pair is taken as one line end, so it never yields an extra empty line between the
      // two bytes.
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    // Every byte below '0' (blank, '#', '-', '.', '/', control bytes) marks a line to skip.
    if (line.empty() || static_cast<unsigned char>(line.front()) < '0') continue;
    // The name runs up to the first blank, so "SAMPLE1.FIN 1390" yields "SAMPLE1.FIN".
    const std::string_view name = line.substr(0, line.find(' '));
    // Refusal is checked before repetition, so a refused name is refused again on each of its
    // lines and never enters the seen set.
    if (!IsPlainFileName(name)) {
      catalog.refused.emplace_back(name);
    } else if (!seen.insert(name).second) {
      catalog.repeated.emplace_back(name);
    } else {
      catalog.names.emplace_back(name);
    }
  }
  return catalog;
}

bool IsPlainFileName(std::string_view name) {
  // Any ".." is refused, even inside a name such as "a..b".
  if (name.empty() || name.size() > 255 || name.find("..") != std::string_view::npos) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  // The byte checks come first. ValidUtf8 must then pass before NextCodePoint walks the name,
  // because that function assumes valid sequences.
  if (!ValidUtf8(name)) return false;
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = NextCodePoint(name, i);
    // C1 controls are two-byte sequences in UTF-8, so the byte test above cannot catch them.
    if ((c >= 0x80 && c <= 0x9F) || ShowsAsSomethingElse(c)) return false;  // C1 controls too
  }
  return true;
}

std::vector<std::string> BuildDownloadList(const Catalog& catalog, const std::string& folder) {
  std::vector<std::string> list;
  for (const std::string& name : catalog.names) {
    // The folder must already end in "/", because the name is joined to it directly.
    if (!FileExists(folder + name)) list.push_back(name);
  }
  return list;
}

std::int64_t DownloadSizeLimit(std::string_view name) {
  if (name == kReadmeName || name == kCatalogName) return std::int64_t{4} << 20;
  // The ".FIN" test ignores letter case, so "model.fin" is also held to 64 KB.
  if (name.size() >= 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".FIN")) return std::int64_t{64} << 10;
  return std::int64_t{32} << 20;
}

std::string StoreDownload(const std::string& path, std::string_view bytes) {
  const FileResult result = ReplaceFile(path, bytes, LinkRule::Refuse);
  return result.ok ? std::string() : result.error;
}

std::string LibraryAddress(const Profile& profile) {
  return WithSlash(std::string(TrimBlanks(profile.Read(kDefaults, "ModelLibrary"))));
}

std::string DefaultDownloadFolder() { return UserModelsFolder(); }

std::string DownloadFolder(const Profile& profile) {
  std::string folder = ReadSetting(profile);
  // Only reads the profile; unlike SettleDownloadFolder it never writes the default back.
  return WithSlash(folder.empty() ? DefaultDownloadFolder() : folder);
}

std::string SettleDownloadFolder(Profile& profile, Host& host) { return WithSlash(SettledSetting(profile, host)); }

std::optional<std::string> SetLocalModelDirectory(Profile& profile, Host& host) {
  return PrepareDownloadFolder(SettledSetting(profile, host), host);
}

std::optional<std::string> PrepareDownloadFolder(const std::string& folder, Host& host) {
  std::error_code ec;
  // Errors are ignored here. Success is judged by whether a directory stands at the path
  // afterwards, so a folder that already exists passes.
  fs::create_directories(folder, ec);
  // A file standing where the folder should be cannot take the downloads either.
  if (fs::is_directory(folder, ec)) return WithSlash(folder);
  host.SetPointer(Pointer::NoDrop);
  host.ShowMessage({std::string(kTitle), "The model directory " + folder + " cannot be created.", MessageIcon::Warning,
                    MessageButtons::Ok});
  host.SetPointer(Pointer::Normal);
  return std::nullopt;
}

int RequestTimeout(Profile& profile, Host& host) {
  long seconds = LeadingInteger(profile.Read(kDefaults, "RequestTimeout"));
  // Only a value of 0 (missing, not a number or "0") becomes the default and is written back, so
  // "45s" stays 45 and is not rewritten.
  if (seconds == 0) {
    seconds = kDefaultTimeout;
    WriteProfile(profile, host, kDefaults, "RequestTimeout", std::to_string(kDefaultTimeout));
  }
  // A negative setting such as "-1" returns 0, which means no time-out.
  return seconds < 0 ? 0 : static_cast<int>(seconds);
}

std::string ReadmeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // The whole text is converted from Windows-1252 when any part of it is not valid UTF-8.
  const std::string utf8 = ValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '\r') {
      text += '\n';
      // A lone CR and a CR LF pair both become a single LF.
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else if (c >= 0x20 || c == '\n' || c == '\t') {
      // Bytes from 0x80 up are kept, since they belong to UTF-8 sequences.
      if (c != 0x7F) text += utf8[i];
    }
  }
  return text;
}

std::string ReadReadme(const std::string& path, std::string& text) {
  std::string bytes;
  // The read-me is held to the same limit as its download (4 MB), so a larger file fails to read.
  const FileResult read = ReadWholeFile(path, static_cast<std::size_t>(DownloadSizeLimit(kReadmeName)), bytes);
  if (!read.ok) return read.error;
  text = ReadmeText(bytes);
  return {};
}

DownloadLimits ReadDownloadLimits(const Profile& profile) {
  const ProfileSnapshot snapshot(profile);
  DownloadLimits limits;
  // The setting, capped far beyond any sensible value so that sums cannot overflow.
  const auto read = [&snapshot](std::string_view key, long fallback, bool negativeIsNone) {
    const long value = LeadingInteger(snapshot.Read(kDefaults, key));
    // A negative value gives 0 (no limit) only for the deadlines. For the counts it falls back to
    // the default, as 0 and text that is not a number do.
    if (value == 0 || (value < 0 && !negativeIsNone)) return fallback;
    return value < 0 ? 0L : std::min(value, 1'000'000L);
  };
  limits.fileSeconds = int(read("DownloadFileDeadline", limits.fileSeconds, true));
  limits.runSeconds = int(read("DownloadRunDeadline", limits.runSeconds, true));
  limits.mostFiles = int(read("DownloadMostFiles", limits.mostFiles, false));
  // The default goes in as MiB (256) and the result is shifted back to bytes. Even the 1,000,000
  // cap, shifted by 20, fits in 64 bits.
  limits.mostBytes = std::int64_t{read("DownloadMostMegabytes", long(limits.mostBytes >> 20), false)} << 20;
  return limits;
}

std::string FindReadme(const std::string& folder) {
  const std::string exact = folder + std::string(kReadmeName);
  if (FileExists(exact)) return exact;
  std::error_code ec;
  // A folder that cannot be listed ends the loop, and an empty string is returned. With several
  // names that differ only in case, the one found depends on the order of the directory listing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EqualsIgnoringCase(name, kReadmeName)) return it->path().string();
  }
  return {};
}

}  // namespace keldray
