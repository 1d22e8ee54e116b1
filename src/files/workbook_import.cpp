/*
 * Turns a spreadsheet into Keldray Text and hands it to the text import. ImportWorkbook asks for a
 * path when none is given, reads the whole workbook, and keeps the lines of the first sheet that
 * yields any. KeldrayTextOfSheet builds those lines row by row from columns A, B and C. The text
 * is converted to Windows-1252 before ImportTextBytes parses it under the KeldrayText profile.
 */
#include "files/workbook_import.h"

#include <cstdio>
#include <filesystem>

#include "files/cp1252.h"
#include "files/figure_text.h"
#include "files/workbook_reader.h"
#include "model/model.h"

namespace keldray {

namespace {

constexpr const char* kKeldrayTextProfile = "KeldrayText";
// Columns counted from zero: A is 0, B is 1, C is 2.
constexpr std::uint32_t kNameColumn = 0, kAmountColumn = 1, kLineColumn = 2;

// A number cell gives its value and a text cell is read through ReadFigure; booleans and errors
// give nothing.
std::optional<double> Amount(const CellValue& value) {
  if (value.kind == CellValue::Kind::Number) return value.number;
  if (value.kind == CellValue::Kind::Text) return ReadFigure(value.text);
  return std::nullopt;
}

}  // namespace

std::string KeldrayTextOfSheet(const Sheet& sheet) {
  std::string lines;
  std::optional<std::uint32_t> done;
  for (const auto& entry : sheet.cells) {
    const std::uint32_t row = entry.first.row;
    if (done == row) continue;  // the cells are in row order: each row is looked at once
    done = row;
    const CellValue* name = sheet.Find({row, kNameColumn});
    const CellValue* amount = sheet.Find({row, kAmountColumn});
    const std::optional<double> figure = amount ? Amount(*amount) : std::nullopt;
    const CellValue* line = sheet.Find({row, kLineColumn});
    // A name with a figure wins over column C, and "%.17g" keeps every digit of the double.
    // "Revenue" with 2400000 gives `"Revenue", 2400000`. A name without a readable figure falls
    // through to column C.
    if (name && name->kind == CellValue::Kind::Text && !name->text.empty() && figure) {
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", *figure);
      lines += "\"" + name->text + "\", " + number + "\n";
    } else if (line && line->kind == CellValue::Kind::Text && line->text.find(',') != std::string::npos) {
      lines += line->text + "\n";
    }
  }
  return lines;
}

bool IsWorkbookName(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  return extension == ".xlsx" || extension == ".ods" || extension == ".xls";
}

ImportStatus ImportWorkbook(Model& model, ImportProfile& loaded, const Profile& ini,
                            std::optional<std::string> path) {
  if (!path) {
    FileDialog dialog;
    dialog.title = "Keldray Spreadsheet Import";
    dialog.defaultExtension = "xlsx";
    dialog.filter = "Spreadsheets(*.xlsx;*.ods;*.csv)|*.xlsx;*.ods;*.csv|All Files (*.*)|*.*";
    path = model.host().ChooseFile(dialog);
    // An empty path from the dialog counts as a cancel too.
    if (!path || path->empty()) return ImportStatus::Cancelled;
  }
  model.host().SetPointer(Pointer::Busy);
  const WorkbookRead read = ReadWorkbook(*path);
  model.host().SetPointer(Pointer::Normal);
  if (!read.ok()) {
    model.Warn(*path + "\n" + read.message);
    return ImportStatus::FileError;
  }
  std::string lines;
  // When no sheet yields a line, lines stays empty and is still passed on to the text import.
  for (const Sheet& sheet : read.workbook.sheets) {
    lines = KeldrayTextOfSheet(sheet);
    if (!lines.empty()) break;
  }
  // The text import reads Windows-1252, as text files from accounting packages are.
  return ImportTextBytes(model, loaded, ini, kKeldrayTextProfile, *path, Utf8ToCp1252(lines));
}

}  // namespace keldray
