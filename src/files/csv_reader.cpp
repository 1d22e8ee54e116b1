// Separated text (.csv, .tsv, .txt):
//   file   = [byte order mark] { record } ;   records end in LF, CR LF or CR
//   record = field { separator field } ;       separator: comma, semicolon or tab, one per file
//   field  = plain | '"' { any but '"' | '""' } '"' [plain] ;   a quoted field may span lines
// The separator is the one whose count per line is most often the same over the first lines (so a
// title line, or decimal commas in a semicolon file, do not mislead). The text is UTF-8 (with or
// without its mark) or UTF-16 with its mark; anything else is taken as Windows-1252. A field that
// is a plain number ("-1234.5", "1E3") is a number; the rest are texts, kept as written.
#include <array>
#include <cstdint>
#include <map>

#include "files/cp1252.h"
#include "files/workbook_parts.h"
#include "model/utf8.h"

namespace keldray::workbook {

namespace {

constexpr std::size_t kSeparatorSampleLines = 10;
constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};

// UTF-16 without its mark to UTF-8; a lone surrogate or an odd last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
      i += 2;
    } else {
      AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
  }
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The separator, from the counts outside quotes on the first lines.
char ChooseSeparator(std::string_view text) {
  std::array<std::map<std::size_t, std::size_t>, kSeparators.size()> countsSeen;  // count → lines
  std::array<std::size_t, kSeparators.size()> inLine{};
  bool quoted = false;
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size() && lines < kSeparatorSampleLines; ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    const bool last = i + 1 == text.size();
    if (c == '\n' || c == '\r' || last) {
      if (c == '\r' && !last && text[i + 1] == '\n') ++i;
      for (std::size_t s = 0; s < kSeparators.size(); ++s) {
        if (c == kSeparators[s]) ++inLine[s];
        if (inLine[s] > 0) ++countsSeen[s][inLine[s]];
        inLine[s] = 0;
      }
      ++lines;
      continue;
    }
    for (std::size_t s = 0; s < kSeparators.size(); ++s) inLine[s] += c == kSeparators[s];
  }
  char best = ',';
  std::pair<std::size_t, std::size_t> bestScore{0, 0};  // lines with the most common count, that count
  for (std::size_t s = 0; s < kSeparators.size(); ++s) {
    for (const auto& [count, seen] : countsSeen[s]) {
      if (std::pair(seen, count) > bestScore) bestScore = {seen, count}, best = kSeparators[s];
    }
  }
  return best;
}

class CsvParser {
 public:
  CsvParser(std::string_view text, bool cp1252, Sheet& sheet, const ReadScope& scope)
      : text_(text), cp1252_(cp1252), separator_(ChooseSeparator(text)), sheet_(sheet), scope_(scope) {}

  std::optional<Failure> Parse() {
    std::string field;
    while (pos_ < text_.size()) {
      if (scope_.oneCell && row_ > scope_.ref.row) return std::nullopt;
      field.clear();
      const char end = ReadField(field);
      if (auto failure = Keep(field)) return failure;
      if (end == separator_) {
        if (++column_ >= kMaxSheetColumns)
          return TooLarge("a line of more than " + std::to_string(kMaxSheetColumns) + " fields");
      } else {
        column_ = 0;
        if (++row_ >= kMaxSheetRows && pos_ < text_.size()) {
          return TooLarge("more than " + std::to_string(kMaxSheetRows) + " lines");
        }
      }
    }
    return std::nullopt;
  }

 private:
  // Reads one field into field; returns what ended it: the separator, '\n' for a line's end or the
  // text's end.
  char ReadField(std::string& field) {
    bool quoted = false;
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (quoted) {
        if (c != '"') {
          field += c;
        } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          field += '"';
          ++pos_;
        } else {
          quoted = false;
        }
      } else if (c == '"' && field.empty()) {
        quoted = true;
      } else if (c == separator_) {
        ++pos_;
        return separator_;
      } else if (c == '\n' || c == '\r') {
        pos_ += c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
        return '\n';
      } else {
        field += c;
      }
    }
    return '\n';
  }

  std::optional<Failure> Keep(const std::string& field) {
    if (field.empty() || (scope_.oneCell && CellRef{row_, column_} != scope_.ref)) return std::nullopt;
    CellValue cell;
    // Checked before and after decoding: Windows-1252 grows by up to three times in UTF-8.
    if (auto refused = AppendCellText(cell.text, field)) return refused;
    if (cp1252_) {
      const std::string bytes = std::move(cell.text);
      cell.text.clear();
      if (auto refused = AppendCellText(cell.text, Cp1252ToUtf8(bytes))) return refused;
    }
    if (const auto number = ParseDocumentNumber(cell.text)) {
      cell.kind = CellValue::Kind::Number;
      cell.number = *number;
    }
    if (auto failure = holdings_.AddCell()) return failure;
    if (auto failure = holdings_.AddText(cell.text.size())) return failure;
    sheet_.cells[CellRef{row_, column_}] = std::move(cell);
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool cp1252_;
  char separator_;
  Sheet& sheet_;
  const ReadScope& scope_;
  Holdings holdings_;
  std::uint32_t row_ = 0, column_ = 0;
};

}  // namespace

std::optional<Failure> ReadCsv(std::string_view bytes, std::string sheetName, const ReadScope& scope, Workbook& book) {
  std::string decoded;
  bool cp1252 = false;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    bytes = decoded;
  } else if (!IsUtf8(bytes)) {
    cp1252 = true;  // one byte a character: the separators and quotes are found in the bytes as they are
  }
  if (bytes.find('\0') != std::string_view::npos) {
    return Failure{WorkbookError::NotSpreadsheet, "not a spreadsheet: a binary file, not separated text"};
  }
  Sheet& sheet = book.sheets.emplace_back();
  sheet.name = std::move(sheetName);
  // A one-cell read asks for the first sheet, or by the file's own sheet name.
  if (MatchSheet(scope, sheet.name, true) == SheetMatch::No) return std::nullopt;
  return CsvParser(bytes, cp1252, sheet, scope).Parse();
}

}  // namespace keldray::workbook
