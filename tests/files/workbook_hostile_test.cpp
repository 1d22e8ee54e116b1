// The spreadsheet reader against documents made to hurt it: zip bombs, entity expansion, millions
// of rows, huge cells, cut files and wrong types. Each ends in a clear message, and the file is left
// as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/workbook_reader.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using testing::OdsParts;
using testing::XlsxParts;
using testing::ZipEntry;

// Letters that deflate hardly packs, so that a big cell is not also a zip bomb.
std::string Incompressible(std::size_t size) {
  // A fixed seed gives the same text on every run. Random lowercase letters leave deflate little
  // to pack, so the file stays close to the text's size.
  std::mt19937 random(7);
  std::string text(size, ' ');
  for (char& c : text) c = static_cast<char>('a' + random() % 26);
  return text;
}

// The document type declares lol and then lol1..lol9. Each of the nine holds the same placeholder
// of ten ampersands, which the test replaces one by one.
std::string Billion() {
  std::string doctype = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  for (int i = 1; i < 10; ++i) {
    doctype += "<!ENTITY lol" + std::to_string(i) + " \"" + std::string(10, '&') + "\">";
  }
  return doctype + "]>";
}

// Sets the uncompressed size recorded for every entry, in the local and central headers, to a lie.
std::string LieAboutSizes(std::string zip, std::uint32_t size) {
  // The uncompressed size is the four-byte little-endian field 22 bytes into a local header and 24
  // bytes into a central directory header. Each search resumes past the four-byte signature.
  for (const auto& [signature, offset] : {std::pair<std::string, std::size_t>{"PK\x03\x04", 22}, {"PK\x01\x02", 24}}) {
    for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
      for (int b = 0; b < 4; ++b) zip[at + offset + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
    }
  }
  return zip;
}

class HostileWorkbookTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
};

// For each case the file is made and its bytes saved, then read. The error kind and the exact
// message are checked, no sheet may come back, and the file must be byte-for-byte the same. Once
// it is removed, the directory must be empty, so the reader left no file of its own behind.
TEST_F(HostileWorkbookTest, EachEndsInAClearMessageAndLeavesTheFile) {
  const std::string big = Incompressible(kMaxCellTextBytes + 1);
  const std::string manyRows = std::string(10'000'000, '\n');
  std::string billion = Billion();
  // The entities are declared but, as expat would expand them, each one ten of the one before.
  for (int i = 1; i < 10; ++i) {
    const std::string from = "\"" + std::string(10, '&') + "\"";
    std::string to = "\"";
    // Placeholders are filled in order: the first one found is lol1's, then lol2's, and so on.
    // lol1 becomes ten &lol; references and each later entity ten of the one before, so &lol9;
    // would expand to 10^9 copies of "lol".
    for (int k = 0; k < 10; ++k) to += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    billion.replace(billion.find(from), from.size(), to + "\"");
  }
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

  struct Case {
    const char* name;
    std::string file;  // the file's name, which gives its extension
    std::function<void(const std::string&)> make;
    WorkbookError error;
    const char* message;
  };
  // zip and bytes return writers that capture their content by value. Each case's file is built
  // when the table is made but written only inside the loop, at that case's path.
  const auto zip = [](std::vector<ZipEntry> parts) {
    return [parts](const std::string& path) { testing::WriteZip(path, parts); };
  };
  const auto bytes = [](std::string text) {
    return [text](const std::string& path) { testing::WriteFileBytes(path, text); };
  };
  // The part list is taken by copy, so the named part's bytes are replaced without changing the
  // list passed in.
  const auto replaced = [](std::vector<ZipEntry> parts, const std::string& name, std::string text) {
    for (ZipEntry& part : parts) {
      if (part.name == name) part.bytes = text;
    }
    return parts;
  };
  // A one-cell workbook is written once, only to capture its bytes for the cut-file cases. It is
  // then removed, so the directory is empty when the first case runs.
  const std::vector<ZipEntry> good = XlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  const std::string goodPath = dir.File("good.xlsx");
  testing::WriteZip(goodPath, good);
  const std::string goodBytes = testing::ReadFileBytes(goodPath);
  fs::remove(goodPath);

  // Eight MiB of spaces packs far beyond the 500-to-1 ratio. In the second case the same part's
  // headers also claim only 100 bytes unpacked, and the limit must still hold. Both entity cases
  // must be refused because they declare entities at all, before anything is expanded: the sheet's
  // billion-laugh chain and the ODS external file entity alike. The ODS row is repeated ten
  // million times with one figure in each, far over 250,000 cells.
  const Case cases[] = {
      {"a part packed a thousand to one", "bomb.xlsx",
       zip(XlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + std::string(8 << 20, ' '))),
       WorkbookError::TooLarge,
       "too large: a part of the document unpacks to more than 500 times its packed size (a zip bomb)"},
      {"a part that says it is small", "liar.xlsx",
       [&](const std::string& path) {
         // The same oversized part is written, read back and rewritten with both size fields set
         // to 100 in every header.
         testing::WriteZip(path, XlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + std::string(8 << 20, ' ')));
         testing::WriteFileBytes(path, LieAboutSizes(testing::ReadFileBytes(path), 100));
       },
       WorkbookError::TooLarge,
       "too large: a part of the document unpacks to more than 500 times its packed size (a zip bomb)"},
      {"entity expansion in a sheet", "laughs.xlsx",
       zip(replaced(good, "xl/worksheets/sheet1.xml", declaration + billion + "<worksheet>&lol9;</worksheet>")),
       WorkbookError::Damaged,
       "the file is damaged: its part xl/worksheets/sheet1.xml declares XML entities, which spreadsheets never do"},
      {"an external entity in the content", "external.ods",
       zip(replaced(OdsParts(""), "content.xml",
                    declaration + "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>")),
       WorkbookError::Damaged,
       "the file is damaged: its part content.xml declares XML entities, which spreadsheets never do"},
      {"ten million rows of a figure", "rows.ods",
       zip(OdsParts(
           "<table:table table:name=\"A\"><table:table-row table:number-rows-repeated=\"10000000\">"
           "<table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>")),
       WorkbookError::TooLarge, "too large: more than 250000 cells hold something"},
      {"ten million lines", "rows.csv", bytes(manyRows), WorkbookError::TooLarge, "too large: more than 1048576 lines"},
      {"an inline text of over a megabyte", "cell.xlsx",
       zip(XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + big + "</t></is></c></row>")),
       WorkbookError::TooLarge, "too large: a cell holds more than 1 MB of text"},
      {"a shared text of over a megabyte", "shared.xlsx",
       zip(XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", {big})), WorkbookError::TooLarge,
       "too large: a cell holds more than 1 MB of text"},
      {"an ods cell of over a megabyte", "cell.ods",
       zip(OdsParts("<table:table table:name=\"A\"><table:table-row><table:table-cell office:value-type=\"string\">"
                    "<text:p>" +
                    big + "</text:p></table:table-cell></table:table-row></table:table>")),
       WorkbookError::TooLarge, "too large: a cell holds more than 1 MB of text"},
      {"an attribute of ten megabytes", "attribute.ods",
       zip(OdsParts("<table:table table:name=\"A\"><table:table-row><table:table-cell office:value-type=\"float\" "
                    "office:value=\"" +
                    Incompressible(10 << 20) + "\"/></table:table-row></table:table>")),
       WorkbookError::TooLarge, "too large: a stretch of XML of more than 8 MB without a tag's end"},
      {"elements nested ten thousand deep", "deep.xlsx",
       zip(replaced(
           good, "xl/worksheets/sheet1.xml",
           declaration + "<worksheet>" +
               [] {
                 // Ten thousand unclosed <a> elements: the depth limit of 256 must stop the parse
                 // before the missing ends matter.
                 std::string open;
                 for (int i = 0; i < 10'000; ++i) open += "<a>";
                 return open;
               }())),
       WorkbookError::Damaged, "the file is damaged: its XML nests elements more than 256 deep"},
      {"more sheets than a workbook may have", "sheets.xlsx",
       zip(replaced(good, "xl/workbook.xml",
                    [] {
                      // The loop runs from 0 to kMaxSheets inclusive, which is one sheet over the
                      // limit. Every sheet points to the same relationship.
                      std::string sheets = "<workbook xmlns:r=\"urn:r\"><sheets>";
                      for (std::size_t i = 0; i <= kMaxSheets; ++i)
                        sheets += "<sheet name=\"S" + std::to_string(i) + "\" r:id=\"rId2\"/>";
                      return sheets + "</sheets></workbook>";
                    }())),
       WorkbookError::TooLarge, "too large: more than 1000 sheets"},
      {"more shared texts than a workbook may have", "strings.xlsx",
       zip(XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                     [] {
                       // Likewise kMaxSharedStrings + 1 shared texts, one over the limit, while
                       // the only cell uses the first.
                       std::vector<std::string> strings;
                       for (std::size_t i = 0; i <= kMaxSharedStrings; ++i) strings.push_back(std::to_string(i));
                       return strings;
                     }())),
       WorkbookError::TooLarge, "too large: more than 250000 shared texts"},
      {"a csv field of over a megabyte", "cell.csv", bytes("a," + big), WorkbookError::TooLarge,
       "too large: a cell holds more than 1 MB of text"},
      {"a csv field that grows past a megabyte as UTF-8", "euro.csv", bytes(std::string(kMaxCellTextBytes / 2, '\x80')),
       WorkbookError::TooLarge, "too large: a cell holds more than 1 MB of text"},
      {"a csv of over 16 MB", "huge.csv", bytes(std::string(kMaxCsvFileBytes + 1, 'x')), WorkbookError::TooLarge,
       "too large: a text file of more than 16 MB"},
      {"cut in half", "half.xlsx", bytes(goodBytes.substr(0, goodBytes.size() / 2)), WorkbookError::Damaged,
       "the file is damaged: it is not a whole zip archive"},
      {"its last byte cut", "last.xlsx", bytes(goodBytes.substr(0, goodBytes.size() - 1)), WorkbookError::Damaged,
       "the file is damaged: it is not a whole zip archive"},
      {"a sheet cut inside an element", "cutxml.xlsx",
       zip(replaced(good, "xl/worksheets/sheet1.xml", declaration + "<worksheet><sheetData><row r=\"1\"><c r=\"A")),
       WorkbookError::Damaged,
       "the file is damaged: its part xl/worksheets/sheet1.xml is not well-formed XML (unclosed token at line 1)"},
      {"a number cell holding words", "words.xlsx", zip(XlsxParts("<row r=\"4\"><c r=\"B4\"><v>abc</v></c></row>")),
       WorkbookError::Damaged, "the file is damaged: cell B4 holds \"abc\" as a number"},
      {"a shared text that is not there", "index.xlsx",
       zip(XlsxParts("<row r=\"1\"><c r=\"C1\" t=\"s\"><v>5</v></c></row>", {"only"})), WorkbookError::Damaged,
       "the file is damaged: cell C1 points to a shared text that is not there"},
      {"a cell named past the last column", "column.xlsx",
       zip(XlsxParts("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")), WorkbookError::Damaged,
       "the file is damaged: a cell is named \"XFE1\""},
      {"a row numbered zero", "row.xlsx", zip(XlsxParts("<row r=\"0\"><c><v>1</v></c></row>")), WorkbookError::Damaged,
       "the file is damaged: a row is numbered \"0\""},
      {"an ods figure that is no number", "value.ods",
       zip(OdsParts(
           "<table:table table:name=\"A\"><table:table-row><table:table-cell table:number-columns-repeated=\"3\"/>"
           "<table:table-cell office:value-type=\"float\" office:value=\"12,5\"/></table:table-row></table:table>")),
       WorkbookError::Damaged, "the file is damaged: cell D1 holds \"12,5\" as a number"},
      {"a workbook without its relationships", "norels.xlsx", zip({good[0], good[2], good[3]}), WorkbookError::Damaged,
       "the file is damaged: it has no xl/_rels/workbook.xml.rels"},
      {"a zip without a workbook", "other.xlsx", zip({{"readme.txt", "hello"}}), WorkbookError::NotSpreadsheet,
       "not a spreadsheet: a zip archive that holds no workbook"},
      {"an .xlsx that is text", "text.xlsx", bytes("Code,Name\n"), WorkbookError::Damaged,
       "the file is damaged: it is not a zip archive, as .xlsx and .ods files are"},
      {"an .xls workbook", "old.xls",
       bytes(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')), WorkbookError::NotSupported,
       "an .xls workbook, or a password-protected one, is not supported: save it as .xlsx or .ods"},
      {"a binary file named .csv", "binary.csv", bytes(std::string("a,b\n\0\x01", 6)), WorkbookError::NotSpreadsheet,
       "not a spreadsheet: a binary file, not separated text"},
      {"a model file", "MODEL.FIN", bytes("KELDRAY"), WorkbookError::NotSpreadsheet,
       "not a spreadsheet: only .xlsx, .ods and .csv files are read"},
  };
  // The message is compared exactly, so any change to the wording of a message must be made in
  // this table too. The cases after the limits are damaged files. One is cut in half and one loses
  // its last byte. One sheet ends inside a tag. One number cell holds words. One cell points to
  // shared text 5 when only one text exists. One is named XFE1, one column past XFD, and one row
  // is numbered 0. One ODS figure uses a decimal comma, placed in D1 after three repeated empty
  // cells. One workbook lacks good[1], the relationships part. The binary .csv is built with an
  // explicit length of 6 so its NUL byte is kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.file);
    c.make(path);
    const std::string before = testing::ReadFileBytes(path);
    const WorkbookRead read = ReadWorkbook(path);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.message, c.message);
    EXPECT_TRUE(read.workbook.sheets.empty());
    EXPECT_EQ(testing::ReadFileBytes(path), before);
    fs::remove(path);
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "the reader left a file behind";
  }
}

TEST_F(HostileWorkbookTest, AFolderIsNoSpreadsheet) {
  // A directory path is refused as not a regular file rather than opened.
  const WorkbookRead folder = ReadWorkbook(dir.Path().string());
  EXPECT_EQ(folder.error, WorkbookError::NotSpreadsheet);
  EXPECT_EQ(folder.message, "not a spreadsheet: not a regular file");
}

}  // namespace
}  // namespace keldray
