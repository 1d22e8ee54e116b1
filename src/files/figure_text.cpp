#include "files/figure_text.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace keldray {

namespace {

// Marks that carry no value: spaces of every width and the currency signs, in UTF-8.
constexpr std::array<std::string_view, 8> kIgnored = {
    " ", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5"};
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Drops the ignored marks at the front of text; true when any was there.
bool SkipIgnored(std::string_view& text) {
  bool skipped = false;
  for (bool again = true; again;) {
    again = false;
    for (std::string_view mark : kIgnored) {
      if (StartsWith(text, mark)) {
        text.remove_prefix(mark.size());
        again = skipped = true;
      }
    }
  }
  return skipped;
}

// A "," or a space between digits groups thousands only when three digits follow it, up to the
// point; otherwise the text is not a figure this program reads ("1.234,56" is refused, not misread).
bool GroupingIsSound(const std::string& digits, const std::vector<size_t>& marks) {
  const size_t point = digits.find_first_of(".eE");
  const size_t whole = point == std::string::npos ? digits.size() : point;
  size_t previous = std::string::npos;
  for (size_t mark : marks) {
    if (mark == 0 || mark > whole) return false;
    if (previous == std::string::npos && mark > 3) return false;
    if (previous != std::string::npos && mark - previous != 3) return false;
    previous = mark;
  }
  return previous == std::string::npos || whole - previous == 3;
}

}  // namespace

std::optional<double> ReadFigure(std::string_view text) {
  // One figure and an optional cell or line end: a tab or a line inside is two cells or two lines.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\t')) text.remove_suffix(1);

  bool negative = false;
  bool bracket = false;
  std::string digits;           // the figure without marks, for strtod
  std::vector<size_t> groups;   // where in digits a thousands mark stood
  bool signSeen = false;
  bool ended = false;  // after the closing bracket, trailing minus or "%": only marks may follow

  SkipIgnored(text);
  while (!text.empty()) {
    if (SkipIgnored(text)) {
      // A space between two digits groups thousands as a "," does.
      if (!digits.empty() && !ended && !text.empty() && text.front() >= '0' && text.front() <= '9' &&
          digits.find_first_of(".eE") == std::string::npos) {
        groups.push_back(digits.size());
      }
      continue;
    }
    const char c = text.front();
    const bool minus = c == '-' || StartsWith(text, kUnicodeMinus);
    const size_t width = StartsWith(text, kUnicodeMinus) ? kUnicodeMinus.size() : 1;
    if (ended) {
      return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '.' && digits.find_first_of(".eE") == std::string::npos) {
      digits += c;
    } else if ((c == 'e' || c == 'E') && !digits.empty() && digits.find_first_of("eE") == std::string::npos) {
      digits += 'e';
      if (text.size() > 1 && (text[1] == '+' || text[1] == '-')) {
        digits += text[1];
        text.remove_prefix(1);
      }
    } else if (c == ',' && !digits.empty() && digits.find_first_of(".eE") == std::string::npos) {
      groups.push_back(digits.size());
    } else if ((minus || c == '+') && digits.empty() && !signSeen && !bracket) {
      negative = minus;
      signSeen = true;
    } else if (c == '(' && digits.empty() && !signSeen && !bracket) {
      bracket = negative = true;
    } else if (c == ')' && bracket && !digits.empty()) {
      bracket = false;
      ended = true;
    } else if (minus && !digits.empty() && !signSeen && !bracket) {
      negative = signSeen = ended = true;
    } else if (c == '%' && !digits.empty() && !bracket) {
      ended = true;
    } else {
      return std::nullopt;
    }
    text.remove_prefix(width);
  }
  if (bracket || digits.empty() || digits == "." || !GroupingIsSound(digits, groups)) return std::nullopt;
  const char last = digits.back();
  if (last == 'e' || last == '+' || last == '-') return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// -1 for a credit mark, 1 for a debit mark, 0 for none; a mark found is cut from text.
int CutSideMark(std::string_view& text) {
  const auto side = [](std::string_view mark) {
    if (mark.size() != 2 || (mark[1] != 'r' && mark[1] != 'R')) return 0;
    if (mark[0] == 'd' || mark[0] == 'D') return 1;
    if (mark[0] == 'c' || mark[0] == 'C') return -1;
    return 0;
  };
  text = Trimmed(text);
  if (text.size() < 3) return 0;
  if (const int s = side(text.substr(text.size() - 2)); s != 0) {
    text = Trimmed(text.substr(0, text.size() - 2));
    return s;
  }
  if (const int s = side(text.substr(0, 2)); s != 0) {
    text = Trimmed(text.substr(2));
    return s;
  }
  return 0;
}

}  // namespace

std::optional<double> ReadBalanceFigure(std::string_view text) {
  const int side = CutSideMark(text);
  const std::optional<double> figure = ReadFigure(text);
  if (!figure || side == 0) return figure;
  // A side mark on a signed figure ("-12 Cr") says the same thing twice and is read as the mark.
  return side * std::fabs(*figure);
}

}  // namespace keldray
