/*
 * Tests the text export: EncodeTextExport writes CR LF lines, first the quoted path and then one
 * line per exported cell, each with a fixed-width quoted name and a FormatExportNumber figure.
 * FormatExportNumber keeps at most 15 significant digits, and its text must read back through the
 * same reader the import uses. ExportText writes that text to a given or asked-for path, leaves
 * delta mode first, reports failures through the host and restores the pointer. The fixture loads
 * the whole-model example before each test, so every test starts from the same 75 exported cells.
 */
#include "files/text_export.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/import_profile.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

// Splits only on CR LF pairs, so a lone LF stays inside a line. The final check demands that the
// text end with CR LF: "a\r\nb\r\n" gives {"a","b"}, "a\r\nb" gives {"a"} and a failure, and empty
// text gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // begin moves past each two-byte separator; after the loop it points at any tail that has no CR
  // LF.
  for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    lines.push_back(text.substr(begin, end - begin));
  }
  EXPECT_EQ(begin, text.size()) << "text after the last CR LF";
  return lines;
}

// Members are built in declaration order, so host exists before model is built from it; dir gives
// each test a fresh temporary folder.
class TextExportTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::LoadWholeModelExample(model); }

  testing::TempDir dir;
  testing::RecordingHost host;
  Model model{host};
};

TEST_F(TextExportTest, WholeModelExampleLayout) {
  // These three values cover a fraction written without its leading zero, a negative with one
  // decimal, and a 15-digit whole number, the longest figure that is written without an exponent.
  model.cells[kEquityAdjustment].Value = 0.25;
  model.cells[kOtherFundingAdjustment].Value = -1234.5;
  model.cells[kInvestments].Value = 123456789012345;  // 15 digits

  const std::vector<std::string> lines = SplitCrLf(EncodeTextExport(model, "/home/ann/PLAN.TXT"));
  ASSERT_EQ(lines.size(), 76u);  // the path and 75 cells
  EXPECT_EQ(lines[0], "\"/home/ann/PLAN.TXT\"");
  // The name is padded to 40 characters inside its quotes. A comma and 13 spaces follow, then the
  // number with its sign column (a space when positive) and a trailing space.
  EXPECT_EQ(lines[1], "\"Equity Adjustment                       \",              .25 ");
  EXPECT_EQ(lines[2], "\"Other Funding Adjustment                \",             -1234.5 ");
  EXPECT_EQ(lines[4], "\"Investments                             \",              123456789012345 ");
  EXPECT_EQ(lines[9], "\"Revenue                                 \",              1000 ");

  // Every cell line: name field in quotes, the comma in column 43, the value from column 57.
  int row = 1;
  // Rows follow cell order from 1 to kCellCount and skip the cells IsExportedCell rejects; row
  // starts at 1 because lines[0] holds the path.
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (!IsExportedCell(model.cells, cell)) continue;
    SCOPED_TRACE(cell);
    // row advances only for exported cells, so it stays in step with the lines however many cells
    // are skipped.
    const std::string& line = lines[static_cast<std::size_t>(row++)];
    EXPECT_EQ(line.substr(0, 42), "\"" + std::string(model.cells[cell].NameField()) + "\"");
    EXPECT_EQ(line.substr(42, 14), ",             ");
    // Everything from offset 56 is compared, so the sign column and the trailing space are part of
    // the expected figure.
    EXPECT_EQ(line.substr(56), FormatExportNumber(model.cells[cell].Value));
  }
}

// 75 cells are exported. kDays is among them, while the period settings, inventory days, the
// temporary cell and the two revenue parts are not.
TEST_F(TextExportTest, ExportedCellsAreTheReportableOnesButTimePeriodAndDays) {
  std::vector<int> exported;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (IsExportedCell(model.cells, cell)) exported.push_back(cell);
  }
  EXPECT_EQ(exported.size(), 75u);
  EXPECT_TRUE(IsExportedCell(model.cells, kDays));
  for (const int cell : {kTimePeriod, kPeriodsPerYear, kInventoryDays, kTemporary1, kBaseRevenue, kVolumeRevenue}) {
    EXPECT_FALSE(IsExportedCell(model.cells, cell)) << cell;
  }
}

TEST(ExportNumber, WritesPlainDecimalsOrAnExponent) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, " 0 "},
      {0.25, " .25 "},
      {-0.25, "-.25 "},
      {-0.5, "-.5 "},
      {1000, " 1000 "},
      {-1200, "-1200 "},
      {36.5, " 36.5 "},
      {999999999, " 999999999 "},
      // At most 15 significant digits, rounded to the nearest.
      {0.1 + 0.2, " .3 "},
      {-115.00000000000001, "-115 "},
      {1.0 / 3, " .333333333333333 "},
      {2.0 / 3, " .666666666666667 "},
      {123456789.123456789, " 123456789.123457 "},
      {123456789012345, " 123456789012345 "},
      {999999999999999.9, " 1E+15 "},
      {99999.99999999999, " 100000 "},
      {0.00001, " .00001 "},
      {0.000012345, " .000012345 "},
      {1e-7, " 1E-07 "},
      {-1.5e-7, "-1.5E-07 "},
      {1e15, " 1E+15 "},
      {-2.5e100, "-2.5E+100 "},
      {DBL_MAX, " 1.79769313486232E+308 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatExportNumber(c.value), c.text);
  }
}

// Every double comes back from its text through the reader the import uses, to 1e-14 of itself;
// a figure of up to 15 significant digits, as people type them, comes back exactly.
TEST(ExportNumber, EveryDoubleReadsBackTo15Digits) {
  // A fixed seed makes every run test the same values.
  std::mt19937_64 random(20240630);
  // Hand-picked extremes: the smallest normal value and its negative, the smallest subnormal, the
  // largest double, 0.1 (which binary cannot hold exactly), and values where the 15th digit
  // decides the rounding.
  std::vector<double> values = {DBL_MIN, -DBL_MIN, 5e-324, DBL_MAX, 0.1, 1e14 + 0.5, 999999999999999.9};
  while (values.size() < 20000) {
    // Raw bit patterns reach every exponent; patterns that are NaN or infinite are skipped.
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    // Values in the range a model holds, with all the digits a calculation leaves.
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, random() % 20) *
                     (random() % 2 ? 1 : -1));
  }
  // Counts digits from the first nonzero digit to the last digit of the part before E, and skips
  // the point. " .000012345 " gives 5, " 1.79769313486232E+308 " gives 15, and " 0 " gives 0.
  auto significantDigits = [](const std::string& text) {
    const std::string mantissa = text.substr(0, text.find('E'));
    const auto first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    const auto last = mantissa.find_last_of("0123456789");
    int count = 0;
    for (auto i = first; i <= last; ++i) count += mantissa[i] != '.';
    return count;
  };
  for (const double v : values) {
    const std::string text = FormatExportNumber(v);
    // The shortest legal text is a sign column, one digit and the trailing space.
    ASSERT_TRUE(text.size() >= 3 && text.back() == ' ' && (text.front() == ' ' || text.front() == '-')) << text;
    // Only values below zero may start with a minus; a -0.0 from the random bits is not below
    // zero, so it must start with a space.
    ASSERT_EQ(text.front() == '-', v < 0) << text;
    ASSERT_LE(significantDigits(text), 15) << text;
    const double back = LeadingNumber(text);
    // The bound is relative, so a zero must read back exactly, and tiny values get a tiny
    // tolerance.
    ASSERT_LE(std::fabs(back - v), 1e-14 * std::fabs(v)) << text;
    // With a label in front, ParseLineNumbers must take the exported figure as the line's last
    // number and agree with LeadingNumber bit for bit.
    ASSERT_EQ(ParseLineNumbers("Cell  " + text).last, back) << text;
  }
  // Typed figures: whole numbers and cents of every size a cell takes.
  for (int i = 0; i < 20000; ++i) {
    // Below 1e14 divided by 100: figures up to about a trillion with two decimals, never more than
    // 14 significant digits, so each must read back exactly.
    const double typed = static_cast<double>(random() % 100000000000000) / 100 * (random() % 2 ? 1 : -1);
    ASSERT_EQ(LeadingNumber(FormatExportNumber(typed)), typed) << FormatExportNumber(typed);
  }
}

TEST_F(TextExportTest, WritesToThePathGivenAndNamesItInFull) {
  const std::string path = dir.File("PLAN.TXT");
  // The file must hold exactly the encoded text, show no dialog or message, and set the busy
  // pointer and then restore it.
  ASSERT_TRUE(ExportText(model, path));
  EXPECT_EQ(testing::ReadFileBytes(path), EncodeTextExport(model, path));
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.pointers, (std::vector<Pointer>{Pointer::Busy, Pointer::Normal}));

  // A relative path is named from the working folder.
  const auto kept = std::filesystem::current_path();
  // The working folder is restored before the assertion, so a failure cannot leave later tests
  // running inside dir.
  std::filesystem::current_path(dir.Path());
  const bool written = ExportText(model, std::string("REL.TXT"));
  std::filesystem::current_path(kept);
  ASSERT_TRUE(written);
  // The expected first line names the absolute path, though ExportText was handed only REL.TXT.
  EXPECT_EQ(testing::ReadFileBytes(dir.File("REL.TXT")), EncodeTextExport(model, dir.File("REL.TXT")));
}

TEST_F(TextExportTest, AsksForTheFileAndACancelIsSilent) {
  const std::string path = dir.File("ASKED.TXT");
  // The host answers three save dialogs in turn: a path, a cancel, and an empty name.
  host.chosenFiles = {path, std::nullopt, std::string()};
  ASSERT_TRUE(ExportText(model));
  ASSERT_EQ(host.dialogs.size(), 1u);
  const FileDialog& dialog = host.dialogs[0];
  EXPECT_EQ(dialog.kind, FileDialog::Kind::Save);
  EXPECT_EQ(dialog.title, "Keldray File Export");
  EXPECT_EQ(dialog.defaultExtension, "TXT");
  EXPECT_EQ(dialog.filter, "Text Files(*.TXT)|*.TXT|All Files (*.*)|*.*");
  EXPECT_EQ(testing::ReadFileBytes(path), EncodeTextExport(model, path));

  // Clearing pointers lets the checks below show that a cancel or an empty name never sets the
  // busy pointer.
  host.pointers.clear();
  EXPECT_FALSE(ExportText(model));  // cancelled
  EXPECT_FALSE(ExportText(model));  // no name
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.pointers.empty());
  // Only ASKED.TXT exists, so neither refused dialog created a file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(TextExportTest, LeavesDeltaModeFirstAndWritesTheModelItself) {
  // The expected text is taken from the model before delta mode is switched on.
  const std::string expected = EncodeTextExport(model, dir.File("D.TXT"));
  // Every SavedValue now differs from its Value, so a file written while delta mode was still on
  // would not match expected.
  for (int cell = 1; cell <= kCellCount; ++cell) model.cells[cell].SavedValue = model.cells[cell].Value / 2;
  model.ToggleDelta();
  ASSERT_TRUE(model.DeltaMode);
  ASSERT_TRUE(ExportText(model, dir.File("D.TXT")));
  EXPECT_FALSE(model.DeltaMode);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("D.TXT")), expected);
}

TEST_F(TextExportTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
  // The folder does not exist, so the file cannot be created. The message is the path, a newline
  // and the system's error text.
  const std::string missingFolder = dir.File("nowhere/PLAN.TXT");
  EXPECT_FALSE(ExportText(model, missingFolder));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(host.messages[0].text, missingFolder + "\nNo such file or directory");
  // The pointer ends Normal even when the write fails.
  EXPECT_EQ(host.pointers.back(), Pointer::Normal);

  // A folder where the file should be: the rename fails and the folder stays as it was.
  const std::string folder = dir.File("TAKEN.TXT");
  std::filesystem::create_directory(folder);
  // A file inside the folder shows that its contents survive the failed export.
  testing::WriteFileBytes(folder + "/inside", "kept");
  EXPECT_FALSE(ExportText(model, folder));
  EXPECT_EQ(host.messages.back().text, folder + "\nIs a directory");
  EXPECT_EQ(testing::ReadFileBytes(folder + "/inside"), "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

}  // namespace
}  // namespace keldray
