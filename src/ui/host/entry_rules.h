#pragma once

// What a cell box lets a person type: a well-formed number within the cell's digit limits,
// checked character by character, and how the typed text becomes a value.

#include <optional>
#include <string>
#include <string_view>

namespace keldray {

// The blank a box holds while it is being typed into, in place of the empty-value placeholder.
inline constexpr std::string_view kBlankEntry = "           ";

struct Allowances {
  bool sign = false;      // a leading "-" may be typed
  int integerDigits = 0;  // digits before the point; 0 with decimals 0: the box is read-only
  int decimals = 0;       // digits after the point: 0 or 2
  bool ReadOnly() const { return integerDigits == 0 && decimals == 0; }
};

// Whether character c may replace the selection [selStart, selStart + selLength) of text.
bool AcceptCharacter(std::string_view text, int selStart, int selLength, char c, const Allowances& allowances);

// The number a typed text stands for ("," group marks allowed); blank text is 0. Values are
// kept to eight decimals.
std::optional<double> TypedValue(std::string_view text);

// Digits of the whole part of |value| (0 for values between -1 and 1).
int IntegerDigits(double value);

// The text a box shows after a commit: the value in the entry format, or the placeholder for 0.
std::string EntryText(double value, int decimals);

}  // namespace keldray
