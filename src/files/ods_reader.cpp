// .ods: content.xml holds every sheet as
//   <table:table table:name="Sheet1">
//     <table:table-row table:number-rows-repeated="R">
//       <table:table-cell table:number-columns-repeated="C" office:value-type="float" office:value="3">
//         <text:p>3</text:p>
//       </table:table-cell>
//       <table:covered-table-cell/>   (a place under a merged cell)
// where value-type is float, percentage, currency (office:value), boolean (office:boolean-value),
// date, time or string (the shown text in <text:p>, paragraphs joined by line breaks, <text:s
// text:c="N"/> for N spaces). A repeated row or cell stands for that many copies; empty repeats
// only move the place, and held copies count against the cell limit, so a huge repeat costs nothing
// unless it holds something. Rows may sit inside row groups and header rows; an annotation's text
// belongs to no cell.
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "files/workbook_parts.h"
#include "files/xml_stream.h"
#include "files/zip_archive.h"

namespace keldray::workbook {

namespace {

constexpr std::string_view kContentPart = "content.xml";

// A repeat count, at most 2^31: more is no sheet's, and this keeps the running place from wrapping.
std::uint64_t Repeats(const char** attributes, std::string_view name) {
  const auto text = Attribute(attributes, name);
  if (!text) return 1;
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
  if (error == std::errc::result_out_of_range) return std::uint64_t{1} << 31;
  return error == std::errc() && end == text->data() + text->size() && count > 0
             ? std::min(count, std::uint64_t{1} << 31)
             : 1;
}

// LibreOffice marks a formula's error with calcext:value-type="error" beside an office value-type of
// float and a value of 0: the shown text ("#DIV/0!") is the truth.
bool MarkedAsError(const char** attributes) {
  for (const char** a = attributes; a[0] != nullptr; a += 2) {
    const std::string_view name(a[0]);
    if (name.find("calcext") != std::string_view::npos && name.ends_with("value-type") &&
        std::string_view(a[1]) == "error") {
      return true;
    }
  }
  return false;
}

class ContentHandler : public XmlHandler {
 public:
  ContentHandler(Workbook& book, const ReadScope& scope) : book_(book), scope_(scope) {}

  void Start(std::string_view name, const char** attributes) override {
    if (name == "table") {
      // A table inside a cell (rare) is part of that cell, not a sheet.
      if (depth_++ == 0) StartTable(attributes);
    } else if (depth_ != 1 || !wanted_) {
      return;
    } else if (name == "table-row") {
      rowRepeats_ = Repeats(attributes, "number-rows-repeated");
      column_ = 0;
      if (scope_.oneCell && row_ > scope_.ref.row) EndTableEarly();
    } else if (name == "table-cell" || name == "covered-table-cell") {
      StartCell(attributes);
    } else if (name == "annotation") {
      ++annotation_;
    } else if (inCell_ && annotation_ == 0) {
      if (name == "p" && paragraphs_++ > 0) Append("\n");
      if (name == "s") Append(std::string(std::min<std::uint64_t>(Repeats(attributes, "c"), 1024), ' '));
      if (name == "tab") Append("\t");
      if (name == "line-break") Append("\n");
    }
  }

  void End(std::string_view name) override {
    if (name == "table") {
      if (--depth_ == 0 && scope_.oneCell && wanted_ && exact_) done = true;  // the sheet asked for is read
      return;
    }
    if (depth_ != 1 || !wanted_) return;
    if (name == "table-row") {
      row_ += rowRepeats_;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      if (inCell_) EndCell();
    } else if (name == "annotation") {
      --annotation_;
    }
  }

  void Text(std::string_view text) override {
    if (inCell_ && annotation_ == 0 && paragraphs_ > 0) Append(text);
  }

 private:
  void StartTable(const char** attributes) {
    const std::string name(Attribute(attributes, "name").value_or(""));
    const SheetMatch match = MatchSheet(scope_, name, tables_++ == 0);
    wanted_ = match != SheetMatch::No;
    exact_ = match == SheetMatch::Exactly;
    row_ = 0;
    if (!wanted_) return;
    if (book_.sheets.size() == kMaxSheets) {
      failure = TooLarge("more than " + std::to_string(kMaxSheets) + " sheets");
      return;
    }
    book_.sheets.push_back(Sheet{name, {}});
  }

  // Rows come in order: past the row asked for, the rest of this table is of no interest.
  void EndTableEarly() {
    if (exact_) done = true;
    wanted_ = false;
  }

  void StartCell(const char** attributes) {
    columnRepeats_ = Repeats(attributes, "number-columns-repeated");
    valueType_ = MarkedAsError(attributes) ? "error" : std::string(Attribute(attributes, "value-type").value_or(""));
    const std::string_view valueName = valueType_ == "boolean" ? "boolean-value"
                                       : valueType_ == "date"  ? "date-value"
                                       : valueType_ == "time"  ? "time-value"
                                                               : "value";
    value_ = std::string(Attribute(attributes, valueName).value_or(""));
    text_.clear();
    paragraphs_ = 0;
    inCell_ = true;
  }

  void Append(std::string_view more) {
    if (!failure && Wanted(row_, column_, rowRepeats_, columnRepeats_)) failure = AppendCellText(text_, more);
  }

  // Whether the block of rows × columns from (row, column) holds a place that is kept.
  bool Wanted(std::uint64_t row, std::uint64_t column, std::uint64_t rows, std::uint64_t columns) const {
    if (!scope_.oneCell) return row < kMaxSheetRows && column < kMaxSheetColumns;
    return scope_.ref.row >= row && scope_.ref.row - row < rows && scope_.ref.column >= column &&
           scope_.ref.column - column < columns;
  }

  void EndCell() {
    inCell_ = false;
    const std::uint64_t column = column_;
    column_ += columnRepeats_;
    if (valueType_.empty() && text_.empty()) return;
    if (!Wanted(row_, column, rowRepeats_, columnRepeats_)) return;
    CellValue cell;
    cell.text = std::move(text_);
    if (valueType_ == "float" || valueType_ == "percentage" || valueType_ == "currency" || valueType_ == "boolean") {
      if (valueType_ == "boolean") {
        cell.kind = CellValue::Kind::Boolean;
        cell.number = value_ == "true" ? 1 : 0;
      } else {
        const auto number = ParseDocumentNumber(value_);
        if (!number) {
          failure =
              Damaged("cell " +
                      CellName(CellRef{static_cast<std::uint32_t>(std::min<std::uint64_t>(row_, kMaxSheetRows)),
                                       static_cast<std::uint32_t>(std::min<std::uint64_t>(column, kMaxSheetColumns))}) +
                      " holds \"" + value_.substr(0, 40) + "\" as a number");
          return;
        }
        cell.kind = CellValue::Kind::Number;
        cell.number = *number;
      }
    } else if (valueType_ == "error") {
      cell.kind = CellValue::Kind::Error;
    }
    if (cell.text.empty()) cell.text = value_;
    if (cell.kind == CellValue::Kind::Text && cell.text.empty()) return;
    Store(column, cell);
  }

  // Keeps the cell at every place of its repeat block that lies within a sheet (or the one place
  // asked for), counting each copy: the cell limit ends a huge block of copies.
  void Store(std::uint64_t column, const CellValue& cell) {
    Sheet& sheet = book_.sheets.back();
    if (scope_.oneCell) {  // Wanted has placed the cell asked for inside this block
      if (!(failure = holdings_.AddText(cell.text.size()))) sheet.cells[scope_.ref] = cell;
      return;
    }
    const std::uint64_t rowEnd = std::min<std::uint64_t>(row_ + rowRepeats_, kMaxSheetRows);
    const std::uint64_t columnEnd = std::min<std::uint64_t>(column + columnRepeats_, kMaxSheetColumns);
    for (std::uint64_t r = row_; r < rowEnd; ++r) {
      for (std::uint64_t c = column; c < columnEnd; ++c) {
        const CellRef ref{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
        if ((failure = holdings_.AddCell()) || (failure = holdings_.AddText(cell.text.size()))) return;
        sheet.cells[ref] = cell;
      }
    }
  }

  Workbook& book_;
  const ReadScope& scope_;
  Holdings holdings_;
  int depth_ = 0, annotation_ = 0, paragraphs_ = 0;
  std::size_t tables_ = 0;
  bool wanted_ = false, exact_ = false, inCell_ = false;
  std::uint64_t row_ = 0, rowRepeats_ = 1, column_ = 0, columnRepeats_ = 1;
  std::string valueType_, value_, text_;
};

}  // namespace

std::optional<Failure> ReadOds(ZipArchive& zip, const ReadScope& scope, Workbook& book) {
  ContentHandler content(book, scope);
  XmlStream xml(content);
  if (auto failure = zip.Read(kContentPart, [&](std::string_view chunk) { return xml.Feed(chunk); })) return failure;
  return xml.Finish(kContentPart);
}

}  // namespace keldray::workbook
