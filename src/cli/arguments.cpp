/*
 * Turns command-line text into a cell number or a number, giving nullopt for text that cannot be
 * read whole.
 */
#include "cli/arguments.h"

#include <cctype>
#include <charconv>

#include "model/text.h"

namespace keldray::cli {

std::optional<int> FindCell(const CellTable& cells, std::string_view text) {
  text = TrimBlanks(text);
  if (text.starts_with('#')) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
    // After "#" there must be digits to the end, so "#12x" and "#" alone are refused, as is any
    // number IsModelCell rejects.
    if (error != std::errc() || end != text.data() + text.size() || !IsModelCell(number)) return std::nullopt;
    return number;
  }
  // Otherwise names are compared from cell 1 upward, and the first match wins.
  for (int i = 1; i <= cells.CellCount(); ++i) {
    if (EqualsIgnoringCase(cells[i].TrimmedName(), text)) return i;
  }
  return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  std::string plain;
  for (char c : text) {
    if (c != ',') plain += c;
  }
  if (plain.empty() || plain.find_first_not_of("+-.0123456789") != std::string::npos) return std::nullopt;
  // Commas are dropped anywhere, so "1,234.5" becomes 1234.5 and "1,2" reads as 12. from_chars
  // rejects a leading '+', so it is removed first.
  if (plain.front() == '+') plain.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

}  // namespace keldray::cli
