/*
 * Checks the model file codec end to end. EncodeModelFile turns a Model into a byte image, and
 * DecodeModelFile reads an image back into a ModelFileRead that holds a result, contents and
 * problem text. The helpers build images by hand from the same little-endian pieces the format
 * uses. That lets tests feed the decoder sections in odd orders, unknown kinds and cut-short
 * forms. Tests cover the exact written layout, bit-exact round trips, unknown parts flagged
 * through notFullyUnderstood, damaged input, and the optional link block that follows the end
 * marker.
 */
#include "files/model_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

// Little-endian pieces for writing file images by hand.
std::string I16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// Copies the double's bit pattern into an integer with memcpy, so signed zeros, NaN payloads and
// subnormals are written exactly, lowest byte first.
std::string F64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  std::string s;
  for (int i = 0; i < 8; ++i) s += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return s;
}
// Six bytes: "DS", the version as two bytes, a space and a format letter; 702 is 0x02BE, so it
// becomes 0xBE then 0x02.
std::string Header(int version = 702, char format = 'C') { return "DS" + I16(version) + " " + format; }
// The length field is taken from the body, so cases that need a wrong or negative length write the
// two fields by hand instead.
std::string Section(int type, const std::string& body) { return I16(type) + I16(static_cast<int>(body.size())) + body; }
// Item number, then the field 8 that the decoder requires (another value reads as Damaged), then
// the byte length and the unterminated bytes.
std::string Text(int item, const std::string& s) { return I16(item) + I16(8) + I16(static_cast<int>(s.size())) + s; }
// Ten bytes per cell: the two-byte file number, then the eight-byte value.
std::string Record(int fileNumber, double v) { return I16(fileNumber) + F64(v); }
// Section type -1 with an empty body ends the sections.
const std::string kEnd = I16(-1) + I16(0);

class ModelFileTest : public ::testing::Test {
 protected:
  testing::RecordingHost host;
  Model model{host};
};

TEST_F(ModelFileTest, WritesTheLayoutByteForByte) {
  model.ModelTitle = "";
  model.DataEntryMode = true;
  model.cells[kEquityAdjustment].Value = 2.5;
  model.cells[kVolumeRevenue].Value = -1;
  const std::string image = EncodeModelFile(model);
  // 872 = 6 header + 4+12 description (two empty texts of 6 bytes) + 4+8 settings + 4+830 cells
  // (83 records of 10 bytes) + 4 end marker.
  ASSERT_EQ(image.size(), 872u);
  // The cells section's first record carries the 2.5 set above, and data entry mode true is
  // written as the settings value -1.
  const std::string expectedStart = std::string("DS") + "\xBE\x02" + " C" +  // header
                                    std::string("\x01\x00\x0C\x00", 4) +     // description
                                    std::string("\x01\x00\x08\x00\x00\x00\x02\x00\x08\x00\x00\x00", 12) +
                                    std::string("\x02\x00\x08\x00\x01\x00\x01\x00\x02\x00\xFF\xFF", 12) +  // settings
                                    std::string("\x03\x00\x3E\x03", 4) +                                   // cells: 830
                                    std::string("\x00\x00", 2) + std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8);
  EXPECT_EQ(image.substr(0, expectedStart.size()), expectedStart);
  // The last record is VOLUME REVENUE (file number 78), then the end marker.
  EXPECT_EQ(image.substr(872 - 14),
            std::string("\x4E\x00", 2) + std::string("\0\0\0\0\0\0\xF0\xBF", 8) + std::string("\xFF\xFF\x00\x00", 4));
}

TEST_F(ModelFileTest, EveryValueRoundTripsBitForBit) {
  // Alternating signs and a tiny per-cell term make each value distinct down to its low mantissa
  // bits, so any rounding in encoding would show below.
  for (int i = 1; i <= kCellCount; ++i) model.cells[i].Value = (i % 2 ? -1 : 1) * (i / 3.0 + 1e-300 * i) * 1e6;
  model.cells[kRevenue].Value = 5e-324;  // smallest subnormal
  // Multi-byte UTF-8 in the title must come back byte for byte.
  model.ModelTitle = "Caf\u00e9 \u20ac";
  model.ModelNotes = "Line one\r\nLine two";
  model.ColourScheme = 2;
  const ModelFileRead read = DecodeModelFile(EncodeModelFile(model));
  ASSERT_EQ(read.result, ModelFileRead::Result::Ok);
  EXPECT_EQ(read.contents.version, 702);
  EXPECT_EQ(read.contents.title, "Caf\u00e9 \u20ac");
  EXPECT_EQ(read.contents.notes, "Line one\r\nLine two");
  EXPECT_EQ(read.contents.colourScheme, 2);
  EXPECT_FALSE(read.contents.dataEntryMode);
  EXPECT_FALSE(read.contents.notFullyUnderstood);
  // Cells come back as (file number, value) pairs in the order cells 1 to kCellCount were written.
  ASSERT_EQ(read.contents.cells.size(), 83u);
  for (int i = 1; i <= kCellCount; ++i) {
    const auto& [fileNumber, value] = read.contents.cells[i - 1];
    EXPECT_EQ(fileNumber, model.cells[i].FileNumber);
    // memcmp rather than == so that the bit patterns must match; == would take -0.0 and 0.0 as
    // equal.
    EXPECT_EQ(std::memcmp(&value, &model.cells[i].Value, 8), 0) << i;
  }
}

TEST_F(ModelFileTest, AcceptsSectionsInAnyOrderAndSkipsUnknownOnes) {
  // The lowercase format letter 'c' is accepted. Cells come before settings and description, and
  // an empty section of unknown type 9 sits between them.
  const std::string image = Header(702, 'c') + Section(3, Record(55, 1000)) + Section(9, "") +
                            Section(2, I16(2) + I16(-1)) + Section(1, Text(1, "T") + Text(2, "N")) + kEnd;
  const ModelFileRead read = DecodeModelFile(image);
  ASSERT_EQ(read.result, ModelFileRead::Result::Ok);
  EXPECT_EQ(read.contents.title, "T");
  // Settings item 2 with value -1 reads as data entry mode on.
  EXPECT_TRUE(read.contents.dataEntryMode);
  ASSERT_EQ(read.contents.cells.size(), 1u);
  EXPECT_EQ(read.contents.cells[0].second, 1000);
  EXPECT_FALSE(read.contents.notFullyUnderstood);  // an empty unknown section holds nothing
  // Bytes after the end marker are not read, so anything appended leaves the result Ok.
  EXPECT_EQ(DecodeModelFile(image + "anything at all").result, ModelFileRead::Result::Ok);
}

// One unusual or malformed image, with the result and notFullyUnderstood flag the decoder must
// give for it.
struct BadCase {
  const char* what;
  std::string image;
  ModelFileRead::Result result;
  bool notFullyUnderstood;
};

TEST_F(ModelFileTest, BadBytes) {
  // A minimal cell section, appended to cases that should still read Ok, because an image without
  // one is Damaged.
  const std::string cells = Section(3, Record(55, 1000));
  const std::string whole = EncodeModelFile(model);
  // An unknown section type, setting item, colour scheme or text item is skipped with Ok plus
  // notFullyUnderstood. A declared length that is negative or runs past the image is Damaged, even
  // for an unknown section. A reader must also reach the end marker and a cells section. "cut
  // before the cells" drops the 4-byte end marker, the 830-byte cell body and its 4-byte header.
  const BadCase cases[] = {
      {"empty", "", ModelFileRead::Result::NotModelFile, false},
      {"text file", "Revenue, 1000\r\n", ModelFileRead::Result::NotModelFile, false},
      {"short header", "DS", ModelFileRead::Result::NotModelFile, false},
      {"other format", Header(710, 'B') + kEnd, ModelFileRead::Result::OtherFormat, false},
      {"unknown section", Header() + Section(7, "abc") + cells + kEnd, ModelFileRead::Result::Ok, true},
      {"unknown item", Header() + Section(2, I16(5) + I16(1)) + cells + kEnd, ModelFileRead::Result::Ok, true},
      {"unknown scheme", Header() + Section(2, I16(1) + I16(9)) + cells + kEnd, ModelFileRead::Result::Ok, true},
      {"unknown text item", Header() + Section(1, Text(3, "x")) + cells + kEnd, ModelFileRead::Result::Ok, true},
      {"half a section header", Header() + "\x03", ModelFileRead::Result::Damaged, false},
      {"truncated record", Header() + I16(3) + I16(10) + Record(1, 2).substr(0, 6), ModelFileRead::Result::Damaged,
       false},
      {"truncated text", Header() + I16(1) + I16(20) + Text(1, "Title").substr(0, 8), ModelFileRead::Result::Damaged,
       false},
      {"negative text length", Header() + Section(1, I16(1) + I16(8) + I16(-5)), ModelFileRead::Result::Damaged, false},
      {"text of another kind", Header() + Section(1, I16(1) + I16(2) + I16(0)), ModelFileRead::Result::Damaged, false},
      {"unknown section longer than the file", Header() + I16(9) + I16(30000) + "x", ModelFileRead::Result::Damaged,
       false},
      {"negative unknown length", Header() + I16(9) + I16(-4) + kEnd, ModelFileRead::Result::Damaged, false},
      {"negative cell length", Header() + I16(3) + I16(-10) + kEnd, ModelFileRead::Result::Ok, false},
      // Cut short between two sections: nothing says the file is whole.
      {"no end marker", Header() + cells, ModelFileRead::Result::Damaged, false},
      {"cut before the cells", whole.substr(0, whole.size() - 4 - 830 - 4), ModelFileRead::Result::Damaged, false},
      {"cut before the end marker", whole.substr(0, whole.size() - 4), ModelFileRead::Result::Damaged, false},
      {"no cell section", Header() + Section(1, Text(1, "T")) + kEnd, ModelFileRead::Result::Damaged, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelFileRead read = DecodeModelFile(c.image);
    EXPECT_EQ(read.result, c.result);
    EXPECT_EQ(read.contents.notFullyUnderstood, c.notFullyUnderstood);
    // Every Damaged result must give its reason in problem; other results are not checked for
    // problem text.
    if (c.result == ModelFileRead::Result::Damaged) {
      EXPECT_FALSE(read.problem.empty());
    }
  }
}

TEST(VersionTextTest, PlainDecimal) {
  EXPECT_EQ(VersionText(702), "7.02");
  EXPECT_EQ(VersionText(710), "7.1");
  EXPECT_EQ(VersionText(700), "7");
  EXPECT_EQ(VersionText(715), "7.15");
}

// Two boxes that follow spreadsheet cells, as Paste Link leaves them.
CellLinks TwoLinks() {
  // The second link has an empty sheet name and a path with multi-byte UTF-8, so zero-length and
  // non-ASCII text both pass through the encoder.
  return {{kRevenue, "/home/me/actuals.ods", "Sheet1", 3, 1, 1234.5, {}},
          {kFixedCOGS, "/home/me/plans/costs \xC3\xA9t\xC3\xA9.csv", "", 0, 2, -7.25, {}}};
}

TEST_F(ModelFileTest, LinksFollowTheEndMarkerAndAModelWithoutThemIsWrittenAsBefore) {
  model.cells[kRevenue].Value = 1234.5;
  const std::string without = EncodeModelFile(model);
  // The sum is 6 header, 4+18 description, 4+8 settings, 4+830 cells and 4 end marker; an empty
  // Links adds nothing after the marker.
  ASSERT_EQ(without.size(), 6 + 4 + 18 + 4 + 8 + 4 + 830 + 4u);  // no links: not one byte more
  model.Links = TwoLinks();
  const std::string with = EncodeModelFile(model);
  // Whatever a reader of the format reads, up to its end marker, is the same bytes.
  EXPECT_EQ(with.substr(0, without.size()), without);
  const std::string tail = with.substr(without.size());
  // The block is "KLNK" and a 16-bit count (2), then for each link: the cell's file number, a
  // four-byte row (3), a two-byte field (1), the value, then the sheet and the path, each after a
  // 16-bit length.
  const std::string firstLink = I16(model.cells[kRevenue].FileNumber) + std::string("\x03\0\0\0", 4) + I16(1) +
                                F64(1234.5) + I16(6) + "Sheet1" + I16(20) + "/home/me/actuals.ods";
  EXPECT_EQ(tail.substr(0, 6 + firstLink.size()), "KLNK" + I16(2) + firstLink);

  const ModelFileRead read = DecodeModelFile(with);
  ASSERT_EQ(read.result, ModelFileRead::Result::Ok);
  EXPECT_FALSE(read.contents.notFullyUnderstood);
  ASSERT_EQ(read.contents.links.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // The decoder pairs each link with a file number, not a cell. The test copies the cell in from
    // the original so the remaining fields can be compared with ==.
    CellLink link = read.contents.links[i].second;
    EXPECT_EQ(read.contents.links[i].first, model.cells[model.Links[i].cell].FileNumber);
    link.cell = model.Links[i].cell;
    EXPECT_EQ(link, model.Links[i]);
  }
  // A reader that stops at the end marker, as readers before links did, finds the model whole.
  const ModelFileRead older = DecodeModelFile(without);
  EXPECT_EQ(older.contents.cells, read.contents.cells);
}

TEST_F(ModelFileTest, GarbledLinksAreDroppedAndForeignBytesAfterTheEndStayUnread) {
  model.Links = TwoLinks();
  const std::string with = EncodeModelFile(model);
  // The link block starts right after the end marker; each case keeps every byte before it.
  const size_t end = with.find("KLNK");
  // Bytes after the end marker that don't start with "KLNK" are ignored and leave the model
  // understood. A link block that is cut short, has a negative count, a 5000-byte path or a row
  // past what the reader accepts drops every link and sets notFullyUnderstood, while all 83 cells
  // are kept.
  const struct {
    const char* what;
    std::string image;
    bool understood;
    size_t links;
  } cases[] = {
      {"bytes of no link section, as any file may end with", with.substr(0, end) + "junk after the end", true, 0},
      {"links cut short", with.substr(0, with.size() - 5), false, 0},
      {"more links than cells", with.substr(0, end) + "KLNK" + I16(-1), false, 0},
      {"a path longer than any", with.substr(0, end) + "KLNK" + I16(1) + I16(9) + std::string(4, '\0') + I16(0) +
                                     F64(1) + I16(0) + I16(5000) + std::string(5000, '/'),
       false, 0},
      {"a row beyond any sheet", with.substr(0, end) + "KLNK" + I16(1) + I16(9) + std::string("\0\0\x10\0", 4) +
                                     I16(0) + F64(1) + I16(0) + I16(2) + "/a",
       false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelFileRead read = DecodeModelFile(c.image);
    // A bad link block never fails the whole read; problem is printed if it does.
    ASSERT_EQ(read.result, ModelFileRead::Result::Ok) << read.problem;
    EXPECT_EQ(read.contents.notFullyUnderstood, !c.understood);
    EXPECT_EQ(read.contents.links.size(), c.links);
    EXPECT_EQ(read.contents.cells.size(), 83u);
  }
}

}  // namespace
}  // namespace keldray
