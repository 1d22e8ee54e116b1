#pragma once

// Reading saved spreadsheet documents: .xlsx, .ods and .csv, into the cells that hold something.
//
//   path ─ ReadWorkbook / ReadOneCell
//        ├ .xlsx, .ods: ZipArchive (libzip) streams one part at a time, within a byte budget,
//        │   into XmlStream (expat, no DOCTYPE or entities) and the format's handler
//        │   (xlsx_reader.cpp: workbook.xml, its relationships, sharedStrings, the sheets;
//        │    ods_reader.cpp: content.xml's tables, rows and cells, repeats counted, not expanded)
//        └ .csv: the whole file, its encoding and separator guessed (csv_reader.cpp)
//   → Workbook: sheets in the document's order, each a map of (row, column) → CellValue
//
// Nothing is ever written: a document is only read. Every failure is a WorkbookError and a
// message in plain words, without the path, that callers put after their own words
// ("Paste Link Failed - " + message).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldray {

// The file name's extension in lower case, with its dot (".xlsx"); empty when it has none. Kinds of
// files are told apart by it wherever their first bytes cannot tell.
std::string ExtensionOf(std::string_view path);

// A cell's place, counted from zero: A1 is {0, 0}, B4 is {3, 1}.
struct CellRef {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  auto operator<=>(const CellRef&) const = default;
};

// The largest sheet any of the formats allows: rows 1..1048576, columns A..XFD.
inline constexpr std::uint32_t kMaxSheetRows = 1048576;
inline constexpr std::uint32_t kMaxSheetColumns = 16384;

// "B4", "$B$4", "b4" → {3, 1}; nothing for anything else or a place beyond the largest sheet.
std::optional<CellRef> ParseCellRef(std::string_view text);
// {3, 1} → "B4".
std::string CellName(CellRef ref);
// A column's letters: 0 → "A", 27 → "AB".
std::string ColumnLetters(std::uint32_t column);

struct CellValue {
  enum class Kind {
    // number holds it: percentages as fractions, currencies as plain numbers, and an .xlsx date
    // as its serial day (the file says it is a date only through its style, which is not read).
    // A .csv field is a number only when it is one plainly ("-1234.5", "1E3"); "1,234.50",
    // "(12)" or "12 Cr" stay texts for the caller to read as accountants write them.
    Number,
    Text,     // a text, or an .ods date or time: text holds it as the document shows it
    Boolean,  // number is 1 or 0, text "TRUE" or "FALSE"
    Error,    // a formula's error: text holds it ("#DIV/0!")
  };
  Kind kind = Kind::Text;
  double number = 0;
  // The cell's text as the document keeps it: for .ods and .csv the text shown in the cell
  // ("1,234.50 €"), for .xlsx, which keeps no shown text, the stored value ("1234.5").
  std::string text;
};

struct Sheet {
  std::string name;
  std::map<CellRef, CellValue> cells;  // only the cells that hold something

  const CellValue* Find(CellRef ref) const;
};

struct Workbook {
  std::vector<Sheet> sheets;  // in the document's order; a .csv has one, named after the file

  // The sheet of that name (exactly, then ignoring ASCII case), or the first sheet for an empty
  // name; null when there is none.
  const Sheet* FindSheet(std::string_view name) const;
  // The cell at ref of that sheet (found as FindSheet does); null when the sheet is missing or the
  // cell blank.
  const CellValue* FindCell(std::string_view sheet, CellRef ref) const;
};

// Why a read failed. The message says it in words; the kind lets callers choose their own.
enum class WorkbookError {
  None,
  NoSuchFile,      // "no such file"
  CannotRead,      // "cannot read the file: " + the system's reason
  NotSpreadsheet,  // neither .xlsx, .ods nor .csv, or a zip that holds no workbook
  NotSupported,    // an .xls workbook or a password-protected one: save it as .xlsx or .ods
  Damaged,         // cut short, or parts that do not fit together ("the file is damaged: ...")
  TooLarge,        // beyond one of the limits below ("too large: ...")
  NoSuchSheet,     // ReadOneCell only: "no such sheet: " + the name (or "the document has none")
};

// Limits on what a document can make the reader do or hold, so that a hostile or broken file
// ends in a message rather than in exhausted memory. Together they keep what is held within about
// 64 MB beyond the document itself.
inline constexpr std::size_t kMaxCsvFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxCells = 250'000;                       // in all sheets together
inline constexpr std::size_t kMaxTextBytes = std::size_t{16} << 20;     // all cell and shared texts
inline constexpr std::size_t kMaxCellTextBytes = std::size_t{1} << 20;  // one cell's text
inline constexpr std::size_t kMaxSharedStrings = 250'000;
inline constexpr std::size_t kMaxSheets = 1'000;
// A zip part is inflated only as it is parsed, never whole. A part may unpack to at most this
// much, every part read to at most kMaxUnpackedBytes together, and a part of more than 1 MB to at
// most kMaxPackingRatio times its packed size: more is a zip bomb, not a spreadsheet.
inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t{512} << 20;
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaxPackingRatio = 500;
inline constexpr std::size_t kMaxZipEntries = 10'000;
// expat holds a whole tag (attributes and all) in memory, and one entry per open element: a run
// of XML longer than this without a '>', or elements nested deeper than this, end the read.
inline constexpr std::size_t kMaxXmlRunBytes = std::size_t{8} << 20;
inline constexpr int kMaxXmlDepth = 256;

struct WorkbookRead {
  WorkbookError error = WorkbookError::None;
  std::string message;  // empty when read
  Workbook workbook;    // empty unless read

  bool ok() const { return error == WorkbookError::None; }
};

// Reads the whole document at path. The kind is told by its first bytes (a zip, an .xls), then by
// its extension (.csv, .tsv, .txt are read as separated text).
WorkbookRead ReadWorkbook(const std::string& path);

struct CellRead {
  WorkbookError error = WorkbookError::None;
  std::string message;
  std::optional<CellValue> value;  // empty when the cell is blank

  bool ok() const { return error == WorkbookError::None; }
};

// Reads one cell of the named sheet (the first for an empty name), streaming only that sheet and
// stopping once its rows are past the cell: fast on big documents when the cell is near the top.
CellRead ReadOneCell(const std::string& path, std::string_view sheet, CellRef ref);

}  // namespace keldray
