#pragma once

// What the readers of the three formats share: how a failure travels, what is being asked for,
// and the count of what is held against the limits of workbook_reader.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/workbook_reader.h"

namespace keldray::workbook {

struct Failure {
  WorkbookError error = WorkbookError::None;
  std::string message;
};

Failure Damaged(std::string_view why);    // "the file is damaged: " + why
Failure TooLarge(std::string_view what);  // "too large: " + what

// Everything, or one cell of one sheet (the first when sheet is empty).
struct ReadScope {
  bool oneCell = false;
  std::string sheet;
  CellRef ref;
};

// How a sheet's name answers the scope's: every sheet matches a full read; a one-cell read wants
// the first sheet for an empty name, else the name exactly or, failing that, ignoring ASCII case.
enum class SheetMatch { No, IgnoringCase, Exactly };
SheetMatch MatchSheet(const ReadScope& scope, std::string_view name, bool first);

// Adds more to a cell's text, refusing a text beyond kMaxCellTextBytes.
std::optional<Failure> AppendCellText(std::string& text, std::string_view more);

// Counts the cells and texts held, so that no document can make the reader hold more than the
// limits allow, whatever its parts claim.
class Holdings {
 public:
  std::optional<Failure> AddCell();
  std::optional<Failure> AddText(std::size_t bytes);

 private:
  std::size_t cells_ = 0;
  std::size_t textBytes_ = 0;
};

// The reader of each format. On failure the workbook may hold part of the document.
std::optional<Failure> ReadXlsx(class ZipArchive& zip, const ReadScope& scope, Workbook& book);
std::optional<Failure> ReadOds(class ZipArchive& zip, const ReadScope& scope, Workbook& book);
// bytes: the whole file; sheetName: what the one sheet is called.
std::optional<Failure> ReadCsv(std::string_view bytes, std::string sheetName, const ReadScope& scope, Workbook& book);

// A number as documents write it ("1234.5", "-1E-3"), nothing when it is not one.
std::optional<double> ParseDocumentNumber(std::string_view text);

}  // namespace keldray::workbook
