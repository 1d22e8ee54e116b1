#include "files/text_export.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "files/cp1252.h"
#include "files/file_io.h"
#include "model/model.h"

namespace keldray {

namespace {

constexpr int kValueColumn = 57;  // 1-based; the name field with its quotes and the comma fill 1 to 43

// A file holds at most 15 significant digits a value: as many as a double carries for every
// decimal a person types, so a typed figure comes back exactly and a calculated one to 1e-14.
constexpr int kSignificantDigits = 15;

// The value rounded to the nearest decimal of 15 significant digits, without its trailing zeros,
// and the power of ten of the first digit.
struct Digits {
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;
};

Digits RoundedDigits(double magnitude) {
  char text[64];
  const auto written =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view s(text, static_cast<std::size_t>(written.ptr - text));  // "1.25e-01"
  const std::size_t e = s.find('e');
  Digits d;
  for (const char c : s.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  std::string_view power = s.substr(e + 1);
  const bool negative = power.front() == '-';
  power.remove_prefix(1);
  std::from_chars(power.data(), power.data() + power.size(), d.exponent);
  if (negative) d.exponent = -d.exponent;
  return d;
}

}  // namespace

FileDialog TextFileDialog(FileDialog::Kind kind, std::string title) {
  return {kind, std::move(title), "TXT", std::string(kTextFileFilter), {}};
}

bool IsExportedCell(const CellTable& cells, int cell) {
  return cell == kDays || (cell != kTimePeriod && cells[cell].Has(flags::Reportable));
}

// Significant digits: at most 15, the value rounded to the nearest such decimal and its trailing
// zeros dropped, so that 0.1 + 0.2 reads " .3 ".
//
// Notation: plain decimals while the first digit's power of ten is from -5 to 14, that is for
// 0.00001 <= |v| < 1e15, with no zero before the point (" .25 "); other values in exponent form,
// one digit before the point and "E", a sign and at least two exponent digits (" 1.5E-07 ",
// "-2E+15 "), so that no line grows past a few dozen characters. The import's number reader takes
// either form as one number. A zero is " 0 ".
std::string FormatExportNumber(double value) {
  if (!std::isfinite(value) || value == 0) return " 0 ";  // no cell ever holds a non-finite value
  const Digits d = RoundedDigits(std::fabs(value));

  std::string text = value < 0 ? "-" : " ";
  const int size = static_cast<int>(d.digits.size());
  if (d.exponent >= -5 && d.exponent <= 14) {
    const int whole = d.exponent + 1;  // digits before the point
    if (whole <= 0) {
      text += "." + std::string(static_cast<std::size_t>(-whole), '0') + d.digits;
    } else if (whole >= size) {
      text += d.digits + std::string(static_cast<std::size_t>(whole - size), '0');
    } else {
      text +=
          d.digits.substr(0, static_cast<std::size_t>(whole)) + "." + d.digits.substr(static_cast<std::size_t>(whole));
    }
  } else {
    text += d.digits.substr(0, 1);
    if (size > 1) text += "." + d.digits.substr(1);
    const std::string power = std::to_string(std::abs(d.exponent));
    text += std::string(d.exponent < 0 ? "E-" : "E+") + (power.size() < 2 ? "0" : "") + power;
  }
  return text + " ";
}

std::string EncodeTextExport(const Model& model, const std::string& path) {
  std::string text = "\"" + path + "\"\r\n";
  for (int i = 1; i <= model.cells.CellCount(); ++i) {
    if (!IsExportedCell(model.cells, i)) continue;
    const CellDef& c = model.cells[i];
    std::string line = "\"" + std::string(c.NameField()) + "\",";
    line.resize(kValueColumn - 1, ' ');
    text += line + FormatExportNumber(c.Value) + "\r\n";
  }
  return Utf8ToCp1252(text);
}

bool ExportText(Model& m, std::optional<std::string> path) {
  if (m.DeltaMode) m.ToggleDelta();
  if (!path) {
    path = m.host().ChooseFile(TextFileDialog(FileDialog::Kind::Save, "Keldray File Export"));
    if (!path || path->empty()) return false;
  }

  // The first line names the file in full, wherever the command was started.
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(*path, ec);
  const std::string named = ec ? *path : full.lexically_normal().string();

  m.host().SetPointer(Pointer::Busy);
  const FileResult written = ReplaceFile(*path, EncodeTextExport(m, named));
  if (!written.ok) {
    m.Warn(WriteFailureText(*path, written));
    m.host().SetPointer(Pointer::Normal);
    return false;
  }
  m.host().SetPointer(Pointer::Normal);
  return true;
}

}  // namespace keldray
