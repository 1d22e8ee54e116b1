/*
 * Reads the help index line by line into a map from topic to file name. Each line that breaks the
 * index grammar is refused with a numbered message, while every other line is kept.
 */
#include "services/help_index.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace keldray {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

HelpIndex ParseHelpIndex(const std::string& text) {
  HelpIndex index;
  std::istringstream in(text);
  std::string raw;
  // number counts every line, blank and comment lines included, so a message names the line as an
  // editor shows it.
  for (int number = 1; std::getline(in, raw); ++number) {
    // Trim also drops a trailing carriage return, so an index with Windows line ends parses the
    // same way.
    const std::string line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    auto refuse = [&](const std::string& why) {
      index.errors.push_back("line " + std::to_string(number) + ": " + why);
    };
    int topic = -1;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), topic);
    // from_chars reads the leading digits. "12 intro.html" gives 12 with end at the blank.
    // "12intro.html" stops at "i", which is no blank, and is refused. "-3 a.html" reads -3 and is
    // refused as negative.
    if (ec != std::errc() || topic < 0 || (end != line.data() + line.size() && !IsBlank(*end))) {
      refuse("a topic number must come first");
      continue;
    }
    const std::string file = Trim(std::string(end, line.data() + line.size()));
    if (file.empty()) {
      refuse("no file name");
    } else if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
               file.find("..") != std::string::npos || !EndsWith(file, ".html")) {
      refuse("\"" + file + "\" is not an HTML file of the help folder");
    } else if (!index.files.emplace(topic, file).second) {
      refuse("topic " + std::to_string(topic) + " is listed twice");
    }
  }
  return index;
}

HelpIndex LoadHelpIndex(const std::string& folder) {
  const std::string path = folder + "/" + kHelpIndexName;
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (std::filesystem::is_regular_file(path, ec) && in) text << in.rdbuf();
  // A missing, non-regular or unreadable index gives one error and no topics, and no text is
  // parsed.
  if (!std::filesystem::is_regular_file(path, ec) || !in || in.bad()) {
    HelpIndex index;
    index.errors.push_back("cannot read the help index " + path);
    return index;
  }
  return ParseHelpIndex(text.str());
}

}  // namespace keldray
