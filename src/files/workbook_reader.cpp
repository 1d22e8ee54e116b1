/*
 * Reads a spreadsheet file into a Workbook. Read checks the path, reads the first eight bytes, and
 * picks a kind from them and then from the extension. It hands off to the .xlsx or .ods reader,
 * chosen by which part the zip holds, or to the CSV reader. The helpers the format readers share
 * (limits, sheet matching, number parsing) live here too. ReadWorkbook reads with a full scope and
 * ReadOneCell with a one-cell scope; both turn a Failure into an error and a message.
 */
#include "files/workbook_reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "files/workbook_parts.h"
#include "files/zip_archive.h"

namespace keldray {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Only the last dot counts, lowered: "Book.TAR.CSV" gives ".csv", and "archive" gives "".
std::string ExtensionOf(std::string_view path) { return Lower(std::filesystem::path(path).extension().string()); }

namespace workbook {

Failure Damaged(std::string_view why) { return {WorkbookError::Damaged, "the file is damaged: " + std::string(why)}; }
Failure TooLarge(std::string_view what) { return {WorkbookError::TooLarge, "too large: " + std::string(what)}; }

std::optional<Failure> Holdings::AddCell() {
  // The count rises before the check, so the 250,001st cell fails.
  if (++cells_ > kMaxCells) return TooLarge("more than " + std::to_string(kMaxCells) + " cells hold something");
  return std::nullopt;
}

std::optional<Failure> Holdings::AddText(std::size_t bytes) {
  textBytes_ += bytes;
  if (textBytes_ > kMaxTextBytes) {
    // The shift turns the 16 << 20 limit back into 16 for the message.
    return TooLarge("the cells' texts come to more than " + std::to_string(kMaxTextBytes >> 20) + " MB");
  }
  return std::nullopt;
}

SheetMatch MatchSheet(const ReadScope& scope, std::string_view name, bool first) {
  if (!scope.oneCell) return SheetMatch::Exactly;
  if (scope.sheet.empty()) return first ? SheetMatch::Exactly : SheetMatch::No;
  if (name == scope.sheet) return SheetMatch::Exactly;
  // "ACCOUNTS" asked for a sheet named "Accounts" is IgnoringCase, so callers can prefer an
  // Exactly match elsewhere.
  return Lower(name) == Lower(scope.sheet) ? SheetMatch::IgnoringCase : SheetMatch::No;
}

std::optional<Failure> AppendCellText(std::string& text, std::string_view more) {
  // Checked before appending: a text may reach kMaxCellTextBytes exactly, and on refusal it is
  // left unchanged.
  if (text.size() + more.size() > kMaxCellTextBytes) {
    return TooLarge("a cell holds more than " + std::to_string(kMaxCellTextBytes >> 20) + " MB of text");
  }
  text.append(more);
  return std::nullopt;
}

std::optional<double> ParseDocumentNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Only '+' is dropped here; from_chars takes a leading '-' itself but not '+'.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars would take "inf" and "nan"; documents write neither as numbers.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == '.')) {
    // The last character must be a digit or '.', so "inf", "nan" and "1E" are refused while "1E-3"
    // passes.
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left after the number is refused: in "1.2.3" from_chars stops at the second '.'.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace workbook

namespace {

using workbook::Failure;
using workbook::ReadScope;

enum class Kind { Zip, Csv, OldExcel, Other };

Kind KindOf(const std::string& path, std::string_view head) {
  // Signatures outrank the extension: a .csv whose bytes start as a zip is read as a zip.
  if (head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06")) return Kind::Zip;
  // The compound-file signature: .xls, and also any password-protected .xlsx.
  if (head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return Kind::OldExcel;
  const std::string extension = ExtensionOf(path);
  if (extension == ".csv" || extension == ".tsv" || extension == ".txt") return Kind::Csv;
  // Reached only when no signature matched. For an .xlsx or .ods name, case Kind::Zip then reports
  // the file as damaged.
  if (extension == ".xlsx" || extension == ".xlsm" || extension == ".ods") return Kind::Zip;
  if (extension == ".xls") return Kind::OldExcel;
  return Kind::Other;
}

std::optional<Failure> ReadZipped(const std::string& path, const ReadScope& scope, Workbook& book) {
  workbook::ZipArchive zip;
  if (auto failure = zip.Open(path)) return failure;
  // xl/workbook.xml is looked for first, so an archive holding both parts is read as .xlsx.
  if (zip.Has("xl/workbook.xml")) return workbook::ReadXlsx(zip, scope, book);
  if (zip.Has("content.xml")) return workbook::ReadOds(zip, scope, book);
  return Failure{WorkbookError::NotSpreadsheet, "not a spreadsheet: a zip archive that holds no workbook"};
}

std::optional<Failure> Read(const std::string& path, const ReadScope& scope, Workbook& book) {
  std::error_code code;
  const auto status = std::filesystem::status(path, code);
  if (status.type() == std::filesystem::file_type::not_found) return Failure{WorkbookError::NoSuchFile, "no such file"};
  if (code) return Failure{WorkbookError::CannotRead, "cannot read the file: " + code.message()};
  // Directories and other non-regular files are refused before anything is opened.
  if (status.type() != std::filesystem::file_type::regular) {
    return Failure{WorkbookError::NotSpreadsheet, "not a spreadsheet: " + Lower(kNotRegularFile)};
  }
  char head[8] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{WorkbookError::CannotRead, std::string("cannot read the file: ") + std::strerror(errno)};
  in.read(head, sizeof head);
  // gcount bounds the view, so a file shorter than eight bytes is matched on the bytes it has, not
  // on zero padding.
  const std::string_view start(head, static_cast<std::size_t>(in.gcount()));
  in.close();

  switch (KindOf(path, start)) {
    case Kind::Zip:
      if (!start.starts_with("PK")) return workbook::Damaged("it is not a zip archive, as .xlsx and .ods files are");
      return ReadZipped(path, scope, book);
    case Kind::OldExcel:
      return Failure{WorkbookError::NotSupported,
                     "an .xls workbook, or a password-protected one, is not supported: save it as .xlsx or .ods"};
    case Kind::Csv: {
      std::string bytes;
      const FileResult read = ReadWholeFile(path, kMaxCsvFileBytes, bytes);
      if (!read.ok) {
        // A failed capped read is checked against the file's size, so an oversized file is
        // reported as TooLarge rather than CannotRead.
        if (std::filesystem::file_size(path, code) > kMaxCsvFileBytes) {
          return workbook::TooLarge("a text file of more than " + std::to_string(kMaxCsvFileBytes >> 20) + " MB");
        }
        return Failure{WorkbookError::CannotRead, "cannot read the file: " + read.error};
      }
      // The one sheet is named after the file's stem: "accounts.csv" gives "accounts".
      return workbook::ReadCsv(bytes, std::filesystem::path(path).stem().string(), scope, book);
    }
    case Kind::Other:
      break;
  }
  return Failure{WorkbookError::NotSpreadsheet, "not a spreadsheet: only .xlsx, .ods and .csv files are read"};
}

}  // namespace

std::optional<CellRef> ParseCellRef(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  std::uint64_t column = 0;
  const std::size_t letters = i;
  // At most four letters are taken, so column stays small before the range check. "XFD" is 24·676
  // + 6·26 + 4 = 16384, the last column allowed.
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && i - letters < 4) {
    column = column * 26 + static_cast<std::uint64_t>(std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
    ++i;
  }
  if (i == letters || column > kMaxSheetColumns) return std::nullopt;
  if (i < text.size() && text[i] == '$') ++i;
  const std::size_t digits = i;
  std::uint64_t row = 0;
  // Eight digits at most, so row cannot overflow; "A0", trailing text and rows past 1048576 are
  // refused below.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - digits < 8) {
    row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
    ++i;
  }
  if (i == digits || i != text.size() || row == 0 || row > kMaxSheetRows) return std::nullopt;
  // "B4" gives column 2 and row 4, stored as {3, 1}.
  return CellRef{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)};
}

std::string ColumnLetters(std::uint32_t column) {
  std::string letters;
  // Letters count from 1 with no zero digit. For 27, n is 28, giving 'B'; then n is 1, giving 'A':
  // "AB".
  for (std::uint64_t n = std::uint64_t{column} + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

// Widened so the largest row plus one cannot wrap.
std::string CellName(CellRef ref) { return ColumnLetters(ref.column) + std::to_string(std::uint64_t{ref.row} + 1); }

const CellValue* Sheet::Find(CellRef ref) const {
  const auto found = cells.find(ref);
  return found != cells.end() ? &found->second : nullptr;
}

const Sheet* Workbook::FindSheet(std::string_view name) const {
  if (sheets.empty()) return nullptr;
  if (name.empty()) return &sheets.front();
  // All exact names are tried before any case-blind match, so an exact match later in the list
  // wins over an earlier case-only one.
  for (const Sheet& sheet : sheets) {
    if (sheet.name == name) return &sheet;
  }
  for (const Sheet& sheet : sheets) {
    if (Lower(sheet.name) == Lower(name)) return &sheet;
  }
  return nullptr;
}

const CellValue* Workbook::FindCell(std::string_view sheet, CellRef ref) const {
  const Sheet* found = FindSheet(sheet);
  return found != nullptr ? found->Find(ref) : nullptr;
}

WorkbookRead ReadWorkbook(const std::string& path) {
  WorkbookRead result;
  if (auto failure = Read(path, ReadScope{}, result.workbook)) {
    result.error = failure->error;
    result.message = std::move(failure->message);
    // A reader may leave part of the document in the workbook on failure; it is replaced by an
    // empty one.
    result.workbook = Workbook{};
  }
  return result;
}

CellRead ReadOneCell(const std::string& path, std::string_view sheet, CellRef ref) {
  CellRead result;
  Workbook book;
  if (auto failure = Read(path, ReadScope{true, std::string(sheet), ref}, book)) {
    result.error = failure->error;
    result.message = std::move(failure->message);
    return result;
  }
  // The reader keeps only the sheet asked for, found by the same rule as FindSheet.
  const Sheet* found = book.FindSheet(sheet);
  // A read can succeed with no sheet kept: a document with none, or none whose name matches.
  if (found == nullptr) {
    result.error = WorkbookError::NoSuchSheet;
    result.message = sheet.empty() ? "no such sheet: the document has none" : "no such sheet: " + std::string(sheet);
    return result;
  }
  // A blank cell leaves value empty while error stays None.
  if (const CellValue* value = book.FindCell(sheet, ref)) result.value = *value;
  return result;
}

}  // namespace keldray
