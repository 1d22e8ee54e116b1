#pragma once

// Where a linked box takes its figure from: a cell of a saved spreadsheet document, as the
// clipboard names it. Two kinds of clipboard content name one:
//
//   Calc's link format   "soffice" NUL topic NUL item NUL ["calc:extref" NUL] NUL
//                        topic: the document's full path; item: sheet "." cell ("Sheet1.B4",
//                        "'Year 2026'.B3"), as Calc offers it when a cell is copied
//   a text reference     ["="] one of
//                          "'" url "'" "#" ["$"] sheet "." cell   'file:///home/me/actuals.ods'#$Sheet1.B4
//                          path "#" [sheet ("!" | ".")] cell      /home/me/actuals.xlsx#Sheet1!B4, actuals.csv#B4
//                          ["'"] [folder] "[" name "]" sheet ["'"] "!" cell
//                                                                 '/home/me/[actuals.xlsx]Sheet1'!$B$4
//                        a sheet name with spaces is quoted ('My sheet'), a quote in it doubled;
//                        a cell may carry "$" marks; a name without a folder is taken from the
//                        model's folder.
//
// A failure is a reason in plain words that follows "Paste Link Failed - ".

#include <optional>
#include <string>
#include <string_view>

#include "files/workbook_reader.h"

namespace keldray {

struct LinkReference {
  std::string document;  // the full path
  std::string sheet;     // empty for the first sheet
  CellRef cell;

  bool operator==(const LinkReference&) const = default;
};

struct LinkReferenceRead {
  std::optional<LinkReference> reference;
  std::string problem;  // why there is none
};

// The clipboard mime type under which Calc offers its link format (with parameters after it).
inline constexpr std::string_view kCalcLinkMimeType = "application/x-openoffice-link";

LinkReferenceRead ParseLinkReference(std::string_view text, std::string_view modelFolder);
LinkReferenceRead ParseCalcLink(std::string_view bytes, std::string_view modelFolder);

// "/home/me/actuals.ods#Sheet1!B4", or "/home/me/actuals.csv#B4" without a sheet: a text that
// ParseLinkReference reads back to the same reference.
std::string LinkReferenceText(const LinkReference& reference);
// "Sheet1!B4", or "B4" without a sheet.
std::string SheetCellText(std::string_view sheet, CellRef cell);

}  // namespace keldray
