// The spreadsheet reader on documents made to order: cell names, separated text in its encodings
// and separators, and the parts of .xlsx and .ods that LibreOffice's own files do not show.
#include "files/workbook_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace keldray {
namespace {

using Kind = CellValue::Kind;

// CellRef is {row, column}, both counted from zero: B4 gives {3, 1}. The table fixes the accepted
// forms: case-insensitive letters, at most one $ before each part, columns up to XFD (16383) and
// rows up to 1048576. Row 0, stray characters, trailing spaces and oversized numbers yield nullopt
// rather than a clamped place.
TEST(CellRefTest, NamesAndPlaces) {
  struct Case {
    const char* text;
    std::optional<CellRef> ref;
  };
  // Column letters count in base 26 with A as 1: AZ is 1×26 + 26 = 52, which is index 51, and AA
  // is 27, index 26.
  const Case cases[] = {
      {"A1", CellRef{0, 0}},
      {"B4", CellRef{3, 1}},
      {"$B$4", CellRef{3, 1}},
      {"b4", CellRef{3, 1}},
      {"$Z10", CellRef{9, 25}},
      {"AA1", CellRef{0, 26}},
      {"AZ3", CellRef{2, 51}},
      {"XFD1048576", CellRef{1048575, 16383}},
      {"XFE1", std::nullopt},
      {"A1048577", std::nullopt},
      {"A0", std::nullopt},
      {"", std::nullopt},
      {"4B", std::nullopt},
      {"B", std::nullopt},
      {"B4 ", std::nullopt},
      {"$$B4", std::nullopt},
      {"B-4", std::nullopt},
      {"AAAAA1", std::nullopt},
      {"A999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseCellRef(c.text), c.ref);
  }
  // CellName is the inverse of ParseCellRef for canonical names: uppercase, with no $, across the
  // one-, two- and three-letter column widths up to the last cell.
  for (const char* name : {"A1", "Z9", "AA10", "AZ3", "BA7", "ZZ1", "AAA2", "XFD1048576"}) {
    EXPECT_EQ(CellName(*ParseCellRef(name)), name);
  }
}

// Each test gets its own TempDir. File and Zip write into it and return the path to pass to the
// reader; a second call with the same name overwrites the file.
class WorkbookReaderTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    testing::WriteFileBytes(path, bytes);
    return path;
  }
  std::string Zip(const std::string& name, const std::vector<testing::ZipEntry>& entries) {
    const std::string path = dir.File(name);
    testing::WriteZip(path, entries);
    return path;
  }
  testing::TempDir dir;
};

// What a sheet holds, as "B4=n:12.5" or "A1=t:text", in row order, for whole-sheet comparisons.
std::vector<std::string> Cells(const Sheet& sheet) {
  std::vector<std::string> out;
  for (const auto& [ref, cell] : sheet.cells) {
    // Any kind other than Number, Text or Boolean is printed as "e", so a new kind would show up
    // as an error cell here.
    const char* kind = cell.kind == Kind::Number    ? "n"
                       : cell.kind == Kind::Text    ? "t"
                       : cell.kind == Kind::Boolean ? "b"
                                                    : "e";
    // Numbers go through std::to_string, which always prints six decimals, so the expected strings
    // read "1000.000000". Text, Boolean and Error cells print their text, such as "TRUE" or
    // "#DIV/0!".
    std::string value = cell.kind == Kind::Number ? std::to_string(cell.number) : cell.text;
    out.push_back(CellName(ref) + "=" + kind + ":" + value);
  }
  return out;
}

// Text as UTF-16 bytes in either order, its mark included when the text begins with U+FEFF.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    // A char16_t holds one UTF-16 unit, so a character beyond the basic plane already arrives as
    // two surrogate units and comes out as four bytes with no special handling.
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Each case is saved as book.csv, and the one sheet takes the file's stem as its name. The cases
// pin down the following behaviour. Byte-order marks are dropped. Bytes that are not UTF-8 are
// read as Windows-1252. A semicolon separator does not make "1,5" a number. A title line stays a
// row of its own. Empty fields and blank lines hold no cells but still take up their places: c is
// at C3.
TEST_F(WorkbookReaderTest, SeparatedTextInItsEncodingsAndSeparators) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> cells;
  };
  const std::vector<std::string> plain = {"A1=t:Code",        "B1=t:Name", "C1=t:Amount",
                                          "A2=n:1000.000000", "B2=t:Café", "C2=n:-1234.500000"};
  const Case cases[] = {
      {"comma", "Code,Name,Amount\n1000,Café,-1234.5\n", plain},
      {"utf-8 mark, CR LF",
       "\xEF\xBB\xBF"
       "Code,Name,Amount\r\n1000,Café,-1234.5\r\n",
       plain},
      {"semicolon, decimal commas in the data",
       "Code;Name;Amount\n1000;Café;-1234.5\n2000;Bank;1,5\n",
       {"A1=t:Code", "B1=t:Name", "C1=t:Amount", "A2=n:1000.000000", "B2=t:Café", "C2=n:-1234.500000",
        "A3=n:2000.000000", "B3=t:Bank", "C3=t:1,5"}},
      {"tab, CR only", "Code\tName\tAmount\r1000\tCafé\t-1234.5", plain},
      {"windows-1252", "Code,Name,Amount\n1000,Caf\xE9,-1234.5\n", plain},
      {"utf-16 le", Utf16(u"\uFEFFCode,Name,Amount\n1000,Café,-1234.5", false), plain},
      {"utf-16 be, a character beyond the basic plane",
       Utf16(u"\uFEFFCode,Name,Amount\n1000,Café,-1234.5\n\U0001F600", true),
       {"A1=t:Code", "B1=t:Name", "C1=t:Amount", "A2=n:1000.000000", "B2=t:Café", "C2=n:-1234.500000",
        "A3=t:\U0001F600"}},
      {"title line before the header",
       "Trial balance at 31 March\nCode,Name,Amount\n1000,Café,-1234.5\n",
       {"A1=t:Trial balance at 31 March", "A2=t:Code", "B2=t:Name", "C2=t:Amount", "A3=n:1000.000000", "B3=t:Café",
        "C3=n:-1234.500000"}},
      {"quotes, doubled quotes, separators and line breaks inside them",
       "\"Name\",\"Note\"\n\"Smith, J\",\"said \"\"hi\"\"\nthen left\"\n\"\",x\n",
       {"A1=t:Name", "B1=t:Note", "A2=t:Smith, J", "B2=t:said \"hi\"\nthen left", "B3=t:x"}},
      {"spaces around a number, a plus, an exponent; words that from_chars would take",
       " 12 ,+3,1E3,inf,nan,0x10,1.5.2,-",
       {"A1=n:12.000000", "B1=n:3.000000", "C1=n:1000.000000", "D1=t:inf", "E1=t:nan", "F1=t:0x10", "G1=t:1.5.2",
        "H1=t:-"}},
      {"blank lines and empty fields hold nothing", "a,,b\n\n,,c\n", {"A1=t:a", "C1=t:b", "C3=t:c"}},
  };
  // The same path is rewritten for every case, so nothing carries over between cases except the
  // file name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WorkbookRead read = ReadWorkbook(File("book.csv", c.bytes));
    ASSERT_TRUE(read.ok()) << read.message;
    // Separated text always gives exactly one sheet.
    ASSERT_EQ(read.workbook.sheets.size(), 1u);
    EXPECT_EQ(read.workbook.sheets[0].name, "book");
    EXPECT_EQ(Cells(read.workbook.sheets[0]), c.cells);
  }
}

// XlsxParts builds a workbook around this sheet XML with the given shared strings, so t="s" with
// value 1 reads as "one". Booleans come out as text "TRUE", t="str" formulas give their cached
// text, and inline runs are joined ("in" + "line"). The row without r becomes row 3.
TEST_F(WorkbookReaderTest, XlsxCellTypesAndPlaces) {
  // Cells without r follow the one before; rows without r follow the row before; phonetic runs are
  // not text; a cell with a formula and no cached value holds nothing.
  const std::string sheet =
      "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c><c><v>2.5</v></c><c t=\"b\"><v>1</v></c>"
      "<c t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
      "<c t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r><rPh><t>reading</t></rPh></is></c></row>"
      "<row><c r=\"A3\"><f>B2*2</f><v>5</v></c><c r=\"C3\"><f>X1</f></c></row>";
  // The shared strings are listed by index: 0 is "zero", 1 is "one".
  const WorkbookRead read = ReadWorkbook(Zip("t.xlsx", testing::XlsxParts(sheet, {"zero", "one"})));
  ASSERT_TRUE(read.ok()) << read.message;
  EXPECT_EQ(Cells(read.workbook.sheets.at(0)),
            (std::vector<std::string>{"B2=t:one", "C2=n:2.500000", "D2=b:TRUE", "E2=e:#DIV/0!", "F2=t:ab",
                                      "G2=t:inline", "A3=n:5.000000"}));
  // CellRef{1, 2} is C2 (row index 1, column index 2). A number cell also keeps the text it was
  // written with.
  EXPECT_EQ(read.workbook.sheets[0].Find(CellRef{1, 2})->text, "2.5");
}

// The rows before the figure are 1,000,000 repeats of 16,384 empty cells. The figure is then at
// row 1,000,001, after two empty columns, which is C1000001. A currency cell counts as a Number,
// and text:s with c="2" adds two spaces.
TEST_F(WorkbookReaderTest, OdsRepeatsAreCountedNotExpanded) {
  // A million empty rows and sixteen thousand empty columns before a figure cost nothing; the
  // annotation's text is no part of the cell; spaces come from text:s.
  const std::string table =
      "<table:table table:name=\"Big\"><table:table-row table:number-rows-repeated=\"1000000\">"
      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
      "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>"
      "<table:table-cell office:value-type=\"currency\" office:value=\"-12.5\"><office:annotation><text:p>note"
      "</text:p></office:annotation><text:p>-12.50<text:s text:c=\"2\"/>€</text:p></table:table-cell>"
      "</table:table-row></table:table>";
  const std::string path = Zip("big.ods", testing::OdsParts(table));
  const WorkbookRead read = ReadWorkbook(path);
  ASSERT_TRUE(read.ok()) << read.message;
  // Exactly one cell is held, which shows that the repeated empty cells were counted rather than
  // stored.
  ASSERT_EQ(read.workbook.sheets.at(0).cells.size(), 1u);
  const CellValue* cell = read.workbook.sheets[0].Find(*ParseCellRef("C1000001"));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->kind, Kind::Number);
  EXPECT_EQ(cell->number, -12.5);
  EXPECT_EQ(cell->text, "-12.50  €");
  // "big" finds the sheet named "Big" by ignoring case, and the one-cell read must skip the same
  // million rows.
  const CellRead one = ReadOneCell(path, "big", *ParseCellRef("C1000001"));
  ASSERT_TRUE(one.ok()) << one.message;
  ASSERT_TRUE(one.value);
  EXPECT_EQ(one.value->number, -12.5);
}

// Checks how ReadOneCell picks a sheet and reports blanks. An exact name wins over a name that
// differs only in case. Otherwise the first sheet matching without case is taken. An empty name
// means the first sheet. Every case is then repeated with ReadWorkbook plus FindCell, so that both
// paths follow one rule.
TEST_F(WorkbookReaderTest, OneCellFindsTheSheetAndTellsBlankCells) {
  const std::string tables =
      "<table:table table:name=\"First\"><table:table-row><table:table-cell office:value-type=\"float\" "
      "office:value=\"1\"/></table:table-row></table:table>"
      "<table:table table:name=\"Sales\"><table:table-row table:number-rows-repeated=\"3\"><table:table-cell "
      "table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"2\"/></table:table-row>"
      "</table:table>"
      "<table:table table:name=\"SALES\"><table:table-row><table:table-cell office:value-type=\"float\" "
      "office:value=\"3\"/></table:table-row></table:table>";
  const std::string ods = Zip("s.ods", testing::OdsParts(tables));
  // The separated file's one sheet takes the name "Sales" from its stem, so "sales" reaches it by
  // ignoring case.
  const std::string csv = File("Sales.csv", "1,2\n3,4\n");
  struct Case {
    std::string path, sheet, cell;
    std::optional<double> number;
    WorkbookError error = WorkbookError::None;
  };
  // Sales repeats a row of two 2s three times, so A1:B3 hold 2 while C1 (beside them) and A4
  // (below them) are blank. error defaults to None, so only the failing cases name one.
  const Case cases[] = {
      {ods, "", "A1", 1},
      {ods, "Sales", "B3", 2},
      {ods, "SALES", "A1", 3},  // the exact name before one that differs in case only
      {ods, "sales", "A1", 2},  // no exact name: the first ignoring case
      {ods, "Sales", "C1", std::nullopt},
      {ods, "Sales", "A4", std::nullopt},
      {ods, "Costs", "A1", std::nullopt, WorkbookError::NoSuchSheet},
      {csv, "", "B2", 4},
      {csv, "sales", "A2", 3},
      {csv, "Costs", "A1", std::nullopt, WorkbookError::NoSuchSheet},
      {dir.File("missing.ods"), "", "A1", std::nullopt, WorkbookError::NoSuchFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.sheet + "!" + c.cell);
    const CellRead read = ReadOneCell(c.path, c.sheet, *ParseCellRef(c.cell));
    EXPECT_EQ(read.error, c.error) << read.message;
    // A missing sheet or file gives no value, just as a blank cell does; only the error tells them
    // apart.
    ASSERT_EQ(read.value.has_value(), c.number.has_value());
    // A whole read finds the same cell by the same rules.
    const WorkbookRead whole = ReadWorkbook(c.path);
    const CellValue* found = whole.workbook.FindCell(c.sheet, *ParseCellRef(c.cell));
    ASSERT_EQ(found != nullptr, c.number.has_value());
    if (c.number) {
      EXPECT_EQ(read.value->number, *c.number);
      EXPECT_EQ(found->number, *c.number);
    }
  }
  // The refusal message names the sheet that was asked for.
  EXPECT_EQ(ReadOneCell(ods, "Costs", CellRef{}).message, "no such sheet: Costs");
  // With no tables at all, even the empty name (the first sheet) cannot be met, and the message
  // says so instead of naming a sheet.
  const CellRead none = ReadOneCell(Zip("none.ods", testing::OdsParts("")), "", CellRef{});
  EXPECT_EQ(none.error, WorkbookError::NoSuchSheet);
  EXPECT_EQ(none.message, "no such sheet: the document has none");
}

}  // namespace
}  // namespace keldray
