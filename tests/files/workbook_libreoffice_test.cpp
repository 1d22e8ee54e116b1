// The spreadsheet reader on documents written by LibreOffice Calc: one flat document converted to
// .xlsx and .ods, then read back whole and a cell at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/workbook_reader.h"
#include "support/calc.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using Kind = CellValue::Kind;

// Three sheets: texts (two paragraphs, typographic quotes), figures, a formula and its cached
// value, an error, a block of a figure repeated over rows and columns, a figure far down past a
// long empty stretch, and a sheet whose name is not ASCII.
constexpr const char* kFlatDocument = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Accounts">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Revenue</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="1234.5"><text:p>1234.5</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Café “net”</text:p><text:p>second line</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Costs</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="-0.125"><text:p>-0.125</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.B1]*2+[.B2]" office:value-type="float" office:value="2468.875"><text:p>2468.875</text:p></table:table-cell>
    <table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0"><text:p>#DIV/0!</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="1E-300"><text:p>1E-300</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="3">
    <table:table-cell table:number-columns-repeated="2"/>
    <table:table-cell table:number-columns-repeated="3" office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="99990"><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-repeated="3"/>
    <table:table-cell office:value-type="float" office:value="-98765432.25"><text:p>-98765432.25</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:table table:name="Second Sheet">
   <table:table-row><table:table-cell office:value-type="string"><text:p>only</text:p></table:table-cell></table:table-row>
  </table:table>
  <table:table table:name="Résumé">
   <table:table-row table:number-rows-repeated="4"><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-repeated="27"/>
    <table:table-cell table:formula="of:=SUM([$Accounts.C3:.E5])" office:value-type="float" office:value="63"><text:p>63</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)fods";

// One expected cell of the LibreOffice round trip: where it is, which kind it must have, and the
// value to compare for that kind.
struct Expected {
  const char* sheet;
  const char* cell;
  Kind kind;
  // Compared exactly and only when kind is Number; for other kinds it is ignored and left 0.
  double number;
  const char* text;  // for texts and errors
};

// What both conversions must hold, and nothing else. The formulas' values are the cached ones that
// LibreOffice writes beside each formula.
const Expected kCells[] = {
    {"Accounts", "A1", Kind::Text, 0, "Revenue"},
    {"Accounts", "B1", Kind::Number, 1234.5, ""},
    {"Accounts", "C1", Kind::Text, 0, "Café “net”\nsecond line"},
    {"Accounts", "A2", Kind::Text, 0, "Costs"},
    {"Accounts", "B2", Kind::Number, -0.125, ""},
    {"Accounts", "C2", Kind::Number, 2468.875, ""},
    {"Accounts", "D2", Kind::Error, 0, "#DIV/0!"},
    {"Accounts", "E2", Kind::Number, 1e-300, ""},
    {"Accounts", "C3", Kind::Number, 7, ""},
    {"Accounts", "D3", Kind::Number, 7, ""},
    {"Accounts", "E3", Kind::Number, 7, ""},
    {"Accounts", "C4", Kind::Number, 7, ""},
    {"Accounts", "D4", Kind::Number, 7, ""},
    {"Accounts", "E4", Kind::Number, 7, ""},
    {"Accounts", "C5", Kind::Number, 7, ""},
    {"Accounts", "D5", Kind::Number, 7, ""},
    {"Accounts", "E5", Kind::Number, 7, ""},
    {"Accounts", "D99996", Kind::Number, -98765432.25, ""},
    {"Second Sheet", "A1", Kind::Text, 0, "only"},
    {"Résumé", "AB5", Kind::Number, 63, ""},
};

// Checks the kind, then only the field that matters for it: the number with exact equality, so
// 1e-300 and -0.125 must come back bit for bit, or else the text, which for an error is the shown
// code such as "#DIV/0!". The text of number cells is never compared.
void ExpectCell(const CellValue& cell, const Expected& e) {
  EXPECT_EQ(cell.kind, e.kind);
  if (e.kind == Kind::Number) {
    EXPECT_EQ(cell.number, e.number);
  } else {
    EXPECT_EQ(cell.text, e.text);
  }
}

// Reads the whole workbook and checks three things: the sheet names in document order, a total
// cell count equal to the 20 entries of kCells, and each expected cell found through FindCell with
// its value. The count fails if blank cells produced by repeats, the 99990 empty rows or the 27
// leading empty columns became entries.
void ExpectWholeRead(const std::string& path) {
  const WorkbookRead read = ReadWorkbook(path);
  // ASSERT returns from this helper only, so a failed read skips the cell checks while the caller
  // goes on to the one-cell reads.
  ASSERT_TRUE(read.ok()) << read.message;
  std::vector<std::string> names;
  std::size_t cells = 0;
  // The comma operator gathers each sheet's name and adds its cell count in a single loop body.
  for (const Sheet& sheet : read.workbook.sheets) names.push_back(sheet.name), cells += sheet.cells.size();
  EXPECT_EQ(names, (std::vector<std::string>{"Accounts", "Second Sheet", "Résumé"}));
  EXPECT_EQ(cells, std::size(kCells)) << "cells held beyond those expected";
  for (const Expected& e : kCells) {
    SCOPED_TRACE(std::string(e.sheet) + "!" + e.cell);
    // Every name in kCells parses, so the optional from ParseCellRef is dereferenced unchecked; a
    // missing cell stops this helper at the next assertion.
    const CellValue* cell = read.workbook.FindCell(e.sheet, *ParseCellRef(e.cell));
    ASSERT_NE(cell, nullptr);
    ExpectCell(*cell, e);
  }
}

// Repeats the expectations through ReadOneCell, which takes the path on every call, then checks
// blank places and how the sheet name is matched. Each call is independent, so every one must find
// the sheet and the cell by itself.
void ExpectOneCellReads(const std::string& path) {
  for (const Expected& e : kCells) {
    SCOPED_TRACE(std::string(e.sheet) + "!" + e.cell);
    const CellRead read = ReadOneCell(path, e.sheet, *ParseCellRef(e.cell));
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_TRUE(read.value);
    ExpectCell(*read.value, e);
  }
  // Blank places: beside the figures, inside the long empty stretch, past the end.
  for (const char* blank : {"F3", "A50000", "D99997", "A1048576"}) {
    const CellRead read = ReadOneCell(path, "Accounts", *ParseCellRef(blank));
    // A blank cell is a successful read with no value, not an error.
    EXPECT_TRUE(read.ok()) << read.message;
    EXPECT_FALSE(read.value) << blank;
  }
  // An empty sheet name selects the first sheet, Accounts. Both lines dereference the value
  // unchecked, so a missing cell here ends the test abnormally rather than failing an expectation.
  EXPECT_EQ(ReadOneCell(path, "", *ParseCellRef("B1")).value->number, 1234.5);
  // "second sheet" has no exact match, so the match falls back to ignoring case.
  EXPECT_EQ(ReadOneCell(path, "second sheet", *ParseCellRef("A1")).value->text, "only");
}

// One test, so that LibreOffice converts once for both formats (each conversion takes seconds).
TEST(LibreOfficeWorkbookTest, XlsxAndOdsReadBackCellForCell) {
  // The folder and everything converted into it live for this test only.
  const testing::TempDir folder;
  const std::string source = folder.File("book.fods");
  // The flat XML is written as-is; LibreOffice reads it as an .fods source.
  testing::WriteFileBytes(source, kFlatDocument);
  const testing::Calc calc;
  for (const char* format : {"xlsx", "ods"}) {
    SCOPED_TRACE(format);
    // Each conversion writes into folder/out under the source's stem, which gives out/book.xlsx
    // and then out/book.ods.
    ASSERT_TRUE(calc.Convert({source}, format, folder.File("out")))
        << "LibreOffice (soffice, package libreoffice-calc-nogui) did not convert";
    const std::string path = folder.File(std::string("out/book.") + format);
    // Each output is checked both ways, so the whole read and the one-cell read must agree on the
    // same file.
    ExpectWholeRead(path);
    ExpectOneCellReads(path);
  }
}

}  // namespace
}  // namespace keldray
