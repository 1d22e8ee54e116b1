/*
 * Turns text and doubles into JSON literals for the --json reports: JsonString wraps a string in
 * quotes and escapes it, and JsonNumber prints a double with 17 significant digits.
 */
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace keldray::cli {

inline std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// 17 significant digits give back the very same double.
inline std::string JsonNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

}  // namespace keldray::cli
