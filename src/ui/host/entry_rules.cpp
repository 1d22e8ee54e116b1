/*
 * Decides whether a typed character may enter a cell box, judging the text as it would read with
 * the selection replaced, and converts between a box's text and its value at a commit.
 */
#include "ui/host/entry_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/cell_display.h"

namespace keldray {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool AcceptCharacter(std::string_view text, int selStart, int selLength, char c, const Allowances& a) {
  // The star stands where the character would go; s is its 1-based position, p the point's (length
  // + 1 if there is none) and d the minus's (0 if there is none).
  const std::string m = std::string(text.substr(0, selStart)) + "*" + std::string(text.substr(selStart + selLength));
  // Positions count from 1, as the rule reads.
  const int length = static_cast<int>(m.size());
  const int s = selStart + 1;
  const auto point = m.find('.');
  const int p = point == std::string::npos ? length + 1 : static_cast<int>(point) + 1;
  const auto minus = m.find('-');
  const int d = minus == std::string::npos ? 0 : static_cast<int>(minus) + 1;
  int commas = 0, di = 0, df = 0, da = 0;
  for (int i = 1; i <= length; ++i) {
    const char ch = m[i - 1];
    if (ch == ',') ++commas;
    if (!IsDigit(ch)) continue;
    (i < p ? di : df) += 1;
    if (i > s) ++da;
  }
  const int ds = [&] {
    int n = 0;
    for (int i = 1; i < s; ++i) n += IsDigit(m[i - 1]);
    return n;
  }();
  auto at = [&m, length](int i) { return i >= 1 && i <= length ? m[i - 1] : '\0'; };

  // A digit needs room on its side of the point. With "12" and the caret at the end, m is "12*", s
  // is 3 and p is 4, so the digit is taken only while integerDigits exceeds 2.
  if (IsDigit(c)) return (s > p && df < a.decimals) || (s < p && s > d && di < a.integerDigits);
  switch (c) {
    case '.': {
      if (a.decimals <= 0 || point != std::string::npos || da > a.decimals) return false;
      if (minus != std::string::npos && d >= s) return false;
      for (int i = s - 3; i <= length; ++i) {
        if (at(i) == ',') return false;
      }
      return true;
    }
    case '-':
      return s == 1 && a.sign && d == 0;
    case ',': {
      // Group marks are allowed only while at least three more digits may come before the caret,
      // with one mark per three digits of the limit: a limit of 7 with 1 digit typed gives (7 - 1)
      // / 3 = 2.
      const int groups = a.integerDigits - ds >= 3 ? (a.integerDigits - 1) / 3 : 0;
      if (s >= p || s == 1 || commas >= groups) return false;
      for (int i = s - 3; i <= s + 1; ++i) {
        if (i != s && at(i) == ',') return false;
      }
      return at(s - 1) != '-' && at(s + 1) != '-';
    }
    default:
      return false;
  }
}

std::optional<double> TypedValue(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c != ',' && c != ' ') plain += c;
  }
  // Blank text, such as kBlankEntry, reads as 0. Text that strtod does not consume whole, or that
  // gives an infinite result, is refused.
  if (plain.empty()) return 0.0;
  char* end = nullptr;
  const double v = std::strtod(plain.c_str(), &end);
  if (end != plain.c_str() + plain.size() || !std::isfinite(v)) return std::nullopt;
  return std::round(v * 1e8) / 1e8;
}

int IntegerDigits(double value) {
  const double whole = std::floor(std::fabs(value));
  if (whole < 1) return 0;
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return static_cast<int>(std::string_view(text).size());
}

std::string EntryText(double value, int decimals) {
  if (value == 0) return std::string(kEmptyValueText);
  return FormatNumber(value, decimals);
}

}  // namespace keldray
