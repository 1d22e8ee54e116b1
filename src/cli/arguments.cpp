#include "cli/arguments.h"

#include <cctype>
#include <charconv>

namespace keldray::cli {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::optional<int> FindCell(const CellTable& cells, std::string_view text) {
  text = Trim(text);
  if (text.starts_with('#')) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !IsModelCell(number)) return std::nullopt;
    return number;
  }
  for (int i = 1; i <= cells.CellCount(); ++i) {
    if (SameIgnoringCase(cells[i].TrimmedName(), text)) return i;
  }
  return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  std::string plain;
  for (char c : text) {
    if (c != ',') plain += c;
  }
  if (plain.empty() || plain.find_first_not_of("+-.0123456789") != std::string::npos) return std::nullopt;
  if (plain.front() == '+') plain.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

}  // namespace keldray::cli
