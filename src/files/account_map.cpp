/*
 * Keeps the confirmed account-to-field mapping, keyed by trimmed code and lowercase name, and
 * reads and writes it as comma-separated text. Reading goes through the workbook .csv reader,
 * finds the columns by their header titles, then takes one entry per later row, stopping at the
 * first field that is not an account field. Writing builds the text from the map and replaces the
 * file whole.
 */
#include "files/account_map.h"

#include <algorithm>
#include <cctype>

#include "advisor/account_mapping.h"
#include "files/workbook_parts.h"
#include "model/text.h"

namespace keldray {

namespace {

std::string Trim(std::string_view text) { return std::string(TrimBlanks(text)); }

std::string Lower(std::string_view text) {
  std::string lower = Trim(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  // Doubles each quote mark, so a"b becomes "a""b".
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The account field of that name, any letter case; -1 for "(none)"; nothing for anything else.
std::optional<int> FieldNamed(std::string_view text, const CellTable& cells) {
  const std::string_view wanted = TrimBlanks(text);
  // Checked first: "(none)" gives -1, an account placed in no field.
  if (wanted == kNoFieldText) return -1;
  for (const int cell : AccountFields()) {
    if (EqualsIgnoringCase(cells[cell].TrimmedName(), wanted)) return cell;
  }
  return std::nullopt;
}

}  // namespace

std::string AccountMap::Key(std::string_view code, std::string_view name) {
  // The unit-separator byte keeps code and name apart, so code "1" with name "0x" does not collide
  // with code "10" with name "x". Example: " 4000 " and "Sales " give "4000", separator, "sales".
  return Trim(code) + '\x1f' + Lower(name);
}

std::optional<int> AccountMap::Find(std::string_view code, std::string_view name) const {
  const auto it = entries_.find(Key(code, name));
  if (it == entries_.end()) return std::nullopt;
  return it->second.cell;
}

void AccountMap::Set(std::string_view code, std::string_view name, int cell) {
  // A later Set for the same account replaces the earlier entry, so a file's duplicate line keeps
  // its last field.
  entries_[Key(code, name)] = {Trim(code), Trim(name), cell};
}

std::string AccountMap::Text(const CellTable& cells) const {
  std::string text = "Code,Account,Field\r\n";
  // The map's key order: by trimmed code, ties broken by lowercase name.
  for (const auto& [key, entry] : entries_) {
    const std::string field = entry.cell < 0 ? std::string(kNoFieldText) : std::string(cells[entry.cell].TrimmedName());
    text += Quoted(entry.code) + "," + Quoted(entry.name) + "," + Quoted(field) + "\r\n";
  }
  return text;
}

AccountMapRead ReadAccountMapBytes(std::string_view bytes, const CellTable& cells) {
  AccountMapRead read;
  Workbook book;
  if (const auto failure = workbook::ReadCsv(bytes, "map", workbook::ReadScope{}, book)) {
    read.error = failure->message;
    return read;
  }
  const Sheet& sheet = book.sheets.at(0);
  // The header: the first row that holds anything.
  if (sheet.cells.empty()) {
    read.error = "the mapping file is empty";
    return read;
  }
  // Cells are ordered by row then column, so the first cell's row is the header.
  const std::uint32_t header = sheet.cells.begin()->first.row;
  int code = -1, name = -1, field = -1;
  // A title found twice keeps its last column.
  for (auto it = sheet.cells.begin(); it != sheet.cells.end() && it->first.row == header; ++it) {
    const std::string title = Lower(it->second.text);
    const int column = static_cast<int>(it->first.column);
    if (title == "code") code = column;
    if (title == "account") name = column;
    if (title == "field") field = column;
  }
  if (code < 0 || name < 0 || field < 0) {
    read.error = "the mapping file's first line is not Code,Account,Field";
    return read;
  }
  const auto text = [&sheet](std::uint32_t row, int column) {
    const CellValue* value = sheet.Find({row, static_cast<std::uint32_t>(column)});
    return value ? value->text : std::string();
  };
  std::optional<std::uint32_t> last;
  // Starts past the header row's last possible column, that is at the first filled cell of any
  // later row.
  for (auto it = sheet.cells.upper_bound({header, kMaxSheetColumns}); it != sheet.cells.end(); ++it) {
    const std::uint32_t row = it->first.row;
    // A row's cells come together, so only the first one seen reads the row; its three columns are
    // then fetched directly.
    if (last == row) continue;
    last = row;
    const std::string fieldText = text(row, field);
    const std::optional<int> cell = FieldNamed(fieldText, cells);
    if (!cell) {
      read.error = "line " + std::to_string(row + 1) + " of the mapping file: '" + fieldText +
                   "' is not a field an account can go in";
      return read;
    }
    // A missing code or name cell reads as empty text.
    read.map.Set(text(row, code), text(row, name), *cell);
  }
  return read;
}

AccountMapRead ReadAccountMap(const std::string& path, const CellTable& cells) {
  std::string bytes;
  // A read failure returns its error with an empty map.
  if (const FileResult file = ReadWholeFile(path, kMaxAccountMapBytes, bytes); !file.ok) {
    AccountMapRead read;
    read.error = file.error;
    return read;
  }
  return ReadAccountMapBytes(bytes, cells);
}

FileResult WriteAccountMap(const std::string& path, const AccountMap& map, const CellTable& cells) {
  return ReplaceFile(path, map.Text(cells));
}

}  // namespace keldray
