/*
 * Tests reading a reference to one spreadsheet cell, either from clipboard text
 * (ParseLinkReference) or from Calc's link clipboard bytes (ParseCalcLink). A read yields either a
 * LinkReference or a problem text. A LinkReference holds a document path, a sheet and a zero-based
 * {row, column} cell, so B4 is {3, 1}. Relative names are resolved against the model's folder,
 * passed as the second argument. An empty folder stands for a model that has not been saved.
 */
#include "files/link_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace keldray {
namespace {

constexpr const char* kFolder = "/home/me/plans/";

// An empty document marks a refused text. Its problem is then checked only as the start of the
// returned message.
struct Case {
  const char* what;
  const char* text;
  const char* document;  // "" when the text names no cell: problem then starts the reason
  const char* sheet;
  const char* cell;
  const char* problem;
};

TEST(LinkReference, TextReferencesAsPeopleWriteThem) {
  const Case cases[] = {
      {"Calc's external reference", "'file:///home/me/actuals.ods'#$Sheet1.B4", "/home/me/actuals.ods", "Sheet1", "B4", ""},
      {"a URL's escapes", "'file:///home/me/my%20plan.ods'#$'Year 1'.$C$7", "/home/me/my plan.ods", "Year 1", "C7", ""},
      {"as a formula, with a line end", "='file:///home/me/a.ods'#$Sheet1.B4\r\n", "/home/me/a.ods", "Sheet1", "B4", ""},
      {"a path with a sheet", "/home/me/actuals.xlsx#Sheet1!B4", "/home/me/actuals.xlsx", "Sheet1", "B4", ""},
      {"a path with Calc's sheet mark", "/home/me/actuals.xlsx#Sheet1.$B$4", "/home/me/actuals.xlsx", "Sheet1", "B4", ""},
      {"a quoted sheet with a quote in it", "/home/me/a.xlsx#'Bob''s sheet'!A1", "/home/me/a.xlsx", "Bob's sheet", "A1", ""},
      {"a .csv cell from the model's folder", "actuals.csv#B4", "/home/me/plans/actuals.csv", "", "B4", ""},
      {"a name in a folder under the model's", "books/actuals.ods#Sheet2!c12", "/home/me/plans/books/actuals.ods", "Sheet2", "C12", ""},
      {"the bracket form with a folder", "'/home/me/[actuals.xlsx]Sheet1'!$B$4", "/home/me/actuals.xlsx", "Sheet1", "B4", ""},
      {"the bracket form, unquoted", "/home/me/[actuals.xlsx]Sheet1!B4", "/home/me/actuals.xlsx", "Sheet1", "B4", ""},
      {"the bracket form from the model's folder", "[actuals.xlsx]Sheet1!B4", "/home/me/plans/actuals.xlsx", "Sheet1", "B4", ""},
      {"a bare figure", "1234.5", "", "", "", "the clipboard holds no reference to a spreadsheet cell"},
      {"nothing", "  \n", "", "", "", "the clipboard holds no reference to a spreadsheet cell"},
      {"a range", "/home/me/a.ods#Sheet1.B4:C9", "", "", "", "a link follows one cell, not a range"},
      {"a cell beyond any sheet", "/home/me/a.ods#Sheet1!B1048577", "", "", "", "no such cell: B1048577"},
      {"a cell that is no cell", "/home/me/a.csv#total", "", "", "", "no such cell: total"},
      {"a bracket without its sheet mark", "[actuals.xlsx]Sheet1 B4", "", "", "", "the clipboard holds no reference"},
      {"the program's own link", "keldray|DuPont!txtFA(22)", "", "", "", "the clipboard holds no reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LinkReferenceRead read = ParseLinkReference(c.text, kFolder);
    if (!*c.document) {
      EXPECT_FALSE(read.reference);
      // rfind with position 0 returns 0 only when the problem begins with the expected text, so
      // rows can give just the start of longer messages.
      EXPECT_EQ(read.problem.rfind(c.problem, 0), 0u) << read.problem;
      continue;
    }
    ASSERT_TRUE(read.reference) << read.problem;
    // Relative names come back joined to kFolder: "actuals.csv#B4" gives
    // "/home/me/plans/actuals.csv". The cell is compared through CellName, so "$B$4" and "c12"
    // read as B4 and C12.
    EXPECT_EQ(read.reference->document, c.document);
    EXPECT_EQ(read.reference->sheet, c.sheet);
    EXPECT_EQ(CellName(read.reference->cell), c.cell);
    // What the Links dialog and messages show reads back to the same cell.
    EXPECT_EQ(ParseLinkReference(LinkReferenceText(*read.reference), "").reference, read.reference);
  }
}

TEST(LinkReference, ANameWithoutAFolderNeedsASavedModel) {
  // The name has no folder and none was given, so the read fails with a problem naming the file
  // instead of picking some folder.
  const LinkReferenceRead read = ParseLinkReference("actuals.csv#B4", "");
  EXPECT_FALSE(read.reference);
  EXPECT_EQ(read.problem, "the name actuals.csv has no folder, and the model has none until it is saved");
}

std::string Fixture(const std::string& name) {
  // The whole binary file is read. A file that cannot be opened gives an empty string, which the
  // first check of the next test catches.
  std::ifstream in(std::string(KELDRAY_TEST_DATA) + "/calc_link/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LinkReference, CalcsLinkFormatAsCalcPutsItOnTheClipboard) {
  const std::string ods = Fixture("actuals_ods.bin");
  ASSERT_FALSE(ods.empty());
  // The document paths in these bytes are absolute, so kFolder plays no part in the expected
  // references.
  const LinkReferenceRead first = ParseCalcLink(ods, kFolder);
  ASSERT_TRUE(first.reference) << first.problem;
  EXPECT_EQ(*first.reference, (LinkReference{"/tmp/k30/calc/actuals.ods", "Sheet1", {3, 1}}));

  const LinkReferenceRead spaced = ParseCalcLink(Fixture("budget_xlsx.bin"), kFolder);
  ASSERT_TRUE(spaced.reference) << spaced.problem;
  EXPECT_EQ(*spaced.reference, (LinkReference{"/tmp/k30/calc/budget 2026.xlsx", "Year 2026", {2, 1}}));

  using namespace std::string_literals;
  // In the byte layout these rows use, NUL bytes separate the fields, and the "s" suffix keeps the
  // embedded NULs inside the std::string. A document named without a folder is reported as
  // unsaved. A truncated copy of the real fixture must be refused rather than misread.
  const struct {
    const char* what;
    std::string bytes;
    const char* problem;
  } refused[] = {
      {"an unsaved document", "soffice\0Untitled 1\0Sheet1.B4\0calc:extref\0\0"s,
       "the spreadsheet Untitled 1 has not been saved yet"},
      {"a range", "soffice\0/home/me/a.ods\0Sheet1.B4:C5\0calc:extref\0\0"s, "a link follows one cell, not a range"},
      {"no item", "soffice\0/home/me/a.ods\0"s, "the clipboard holds no reference to a spreadsheet cell"},
      {"cut short in the middle", ods.substr(0, 20), "the clipboard holds no reference to a spreadsheet cell"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    const LinkReferenceRead read = ParseCalcLink(r.bytes, kFolder);
    EXPECT_FALSE(read.reference);
    EXPECT_EQ(read.problem, r.problem);
  }
}

}  // namespace
}  // namespace keldray
