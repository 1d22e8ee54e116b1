/*
 * Tests the text import. A section of an INI profile is loaded into an ImportProfile of labelled
 * entries, each with a cell number, a code and a group. ImportText asks whether to save the
 * current model, reads the text file and prepares and matches each line against the entries in the
 * current group. It then applies the line's figures as the entry's code says and shows the result
 * once. The fixture keeps one ImportProfile, loaded, across calls, so a later import of the same
 * section reuses it. A RecordingHost stands in for dialogs, answers, messages, progress and the
 * cell display, so tests script the answers and inspect what was shown.
 */
#include "files/text_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "files/model_document.h"
#include "files/places.h"
#include "files/text_export.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// The shipped profile and samples, copied beside the test programs by the build.
std::string ShippedFile(const std::string& name) { return (fs::path(ProgramFolder()) / name).string(); }

// dir and host are built before model, which is built from host; shipped opens the installed
// profile beside the test program.
class TextImportTest : public ::testing::Test {
 protected:
  // A text file in the temporary folder.
  std::string TextFile(const std::string& bytes, const std::string& name = "IN.TXT") {
    const std::string path = dir.File(name);
    testing::WriteFileBytes(path, bytes);
    return path;
  }
  // A profile file holding one section.
  Profile Ini(const std::string& section, const std::vector<std::string>& values) {
    // Keys are numbered K0, K1 and so on in the order the values are given, so each case's entries
    // keep the order the case lists them in.
    std::string text = "[" + section + "]\r\n";
    for (std::size_t k = 0; k < values.size(); ++k) text += "K" + std::to_string(k) + "=" + values[k] + "\r\n";
    // Every call overwrites the same KELDRAY.INI, so only the latest section exists in it.
    testing::WriteFileBytes(dir.File("KELDRAY.INI"), text);
    return Profile(dir.File("KELDRAY.INI"));
  }
  // The whole-model example, still unsaved.
  void ExpectModelKept() {
    // A freshly loaded example is the reference. ModelChanged must still be true, because an
    // import that came to nothing leaves the unsaved edits in place.
    Model example{host};
    testing::LoadWholeModelExample(example);
    EXPECT_TRUE(model.ModelChanged);
    EXPECT_EQ(model.ModelTitle, example.ModelTitle);
    for (int i = 1; i <= kCellCount; ++i) EXPECT_EQ(model.cells[i].Value, example.cells[i].Value) << i;
  }

  testing::TempDir dir;
  testing::RecordingHost host;
  Model model{host};
  ImportProfile loaded;
  const Profile shipped{ShippedFile("KELDRAY.INI")};
};

TEST_F(TextImportTest, TheKeldrayTextProfileListsEveryExportedCell) {
  ASSERT_TRUE(LoadImportProfile(loaded, shipped, host, "KeldrayText"));
  std::map<std::string, const ImportEntry*> byLabel;
  // emplace reports false for a label seen before, so each label may occur only once.
  for (const ImportEntry& e : loaded.entries) EXPECT_TRUE(byLabel.emplace(e.label, &e).second) << e.label;

  std::size_t exported = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (!IsExportedCell(model.cells, cell)) continue;
    ++exported;
    const CellDef& c = model.cells[cell];
    SCOPED_TRACE(c.TrimmedName());
    const auto found = byLabel.find(std::string(c.TrimmedName()));
    ASSERT_NE(found, byLabel.end());
    // The entry carries the cell's FileNumber and the Set code, so a repeated line replaces the
    // value instead of adding to it.
    EXPECT_EQ(found->second->number, c.FileNumber);
    EXPECT_EQ(found->second->code, ImportCode::Set);
    // A calculated cell waits in a group no line switches to: read into it, a figure is a target.
    EXPECT_EQ(found->second->group, c.Has(flags::Derived) ? 1 : 0);
  }
  // Unique labels, one found for every exported cell, and equal counts together mean the profile
  // lists the exported cells and nothing else.
  EXPECT_EQ(loaded.entries.size(), exported);
}

TEST_F(TextImportTest, EveryExportedLineFeedsItsOwnCellWithTheVeryValue) {
  ASSERT_TRUE(LoadImportProfile(loaded, shipped, host, "KeldrayText"));
  // Values that need all 15 digits, an exponent or a sign, cycled over every cell by k so that
  // neighbouring cells differ.
  const double awkward[] = {0.1 + 0.2, 1.0 / 3, 1e-7, -0.25, 123456789.123456789, -987654.321, 365, 0, 2.0 / 3e9};
  std::size_t k = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) model.cells[cell].Value = awkward[k++ % std::size(awkward)];

  const std::string text = EncodeTextExport(model, "/tmp/AWKWARD.TXT");
  // Starts after the first line, which holds the path.
  std::size_t begin = text.find("\r\n") + 2;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (!IsExportedCell(model.cells, cell)) continue;
    const std::size_t end = text.find("\r\n", begin);
    const std::string_view line = PrepareImportLine(std::string_view(text).substr(begin, end - begin));
    begin = end + 2;
    SCOPED_TRACE(line);
    const bool calculated = model.cells[cell].Has(flags::Derived);
    // Lines of calculated cells are matched in group 1 and the rest in group 0, the groups their
    // entries sit in.
    const ImportMatch m = MatchImportLine(loaded, model.cells, line, calculated ? 1 : 0);
    ASSERT_EQ(m.kind, ImportMatch::Kind::Cell);
    EXPECT_EQ(m.cell, cell);
    // The file holds 15 significant digits: the value to 1e-14 of itself.
    const double value = model.cells[cell].Value;
    EXPECT_LE(std::fabs(ParseLineNumbers(line).last - value), 1e-14 * std::fabs(value));
    if (calculated) {
      // In group 0 a calculated cell's line matches nothing, so an import that never switches
      // group does not read it.
      EXPECT_EQ(MatchImportLine(loaded, model.cells, line, 0).kind, ImportMatch::Kind::None);
    }
  }
}

TEST_F(TextImportTest, ExportThenImportRebuildsTheModel) {
  struct Case {
    const char* name;
    void (*load)(Model&);
  };
  // The first case exports a blank new model. The second exports a realistic model holding values
  // that need 15 digits, recalculated so its derived cells agree with them.
  const Case cases[] = {
      {"a new model", [](Model& m) { ASSERT_TRUE(NewModel(m)); }},
      {"a going concern with awkward inputs",
       [](Model& m) {
         testing::LoadRealisticModel(m);
         m.cells[kFixedAssets].Value = 0.1 + 0.2;
         m.cells[kInvestments].Value = 1.0 / 3;
         m.cells[kSundryNonCurrentAssets].Value = 1e-7;
         m.cells[kEquityAdjustment].Value = -0.25;
         m.cells[kFixedCOGS].Value = 123456789.123456789;
         m.cells[kNetDebtOpening].Value = -1234.5678;
         Recalculate(m.cells);
       }},
  };
  // Cells the import sets and the entry pass leaves alone come back as the file's 15 digits have
  // them, to 1e-14 of themselves; those it derives from them again agree to the last few digits.
  const int kept[] = {
      kFixedAssets, kInvestments, kSundryNonCurrentAssets, kEquityAdjustment, kFixedCOGS,          kNetDebtOpening,
      kRevenue,     kDays,        kNumberOfShares,         kEquityOpening,    kPriceEarningsRatio, kInterest,
      kTax,         kDividends};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The source gets a host of its own, so its export's pointers and messages never reach host.
    testing::RecordingHost exportHost;
    Model source(exportHost);
    c.load(source);
    const std::string path = dir.File("PLAN.TXT");
    ASSERT_TRUE(ExportText(source, path));

    // Clearing first means only this import's messages are checked.
    host.messages.clear();
    ASSERT_EQ(ImportText(model, loaded, shipped, "KeldrayText", path), ImportStatus::Imported);
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
    // After the import the model is in data entry mode and out of target mode.
    EXPECT_FALSE(model.TargetMode);
    EXPECT_TRUE(model.DataEntryMode);
    for (const int cell : kept) {
      const double want = source.cells[cell].Value;
      EXPECT_LE(std::fabs(model.cells[cell].Value - want), 1e-14 * std::fabs(want)) << cell;
    }
    for (int cell = 1; cell <= kCellCount; ++cell) {
      if (!IsExportedCell(source.cells, cell)) continue;
      const double want = source.cells[cell].Value;
      // Every exported cell, derived ones included, must come within 1e-12 of its source value,
      // relative above 1 and absolute below.
      EXPECT_NEAR(model.cells[cell].Value, want, 1e-12 * std::max(1.0, std::fabs(want))) << cell;
    }
    // The title is the file's name and the caption its full path, while ModelPath stays empty and
    // the model is marked changed.
    EXPECT_EQ(model.ModelTitle, "PLAN.TXT");
    EXPECT_EQ(host.caption, path);
    EXPECT_EQ(model.ModelPath, "");
    EXPECT_TRUE(model.ModelChanged);
    model.ModelChanged = false;  // the next import's new model asks no question
  }
}

TEST_F(TextImportTest, CodesChangeTheCellAsTheySay) {
  struct Case {
    const char* name;
    std::vector<std::string> profile;
    const char* text;
    std::vector<std::pair<int, double>> expected;
  };
  // A profile value is a quoted label, the cell's file number, an optional code and an optional
  // group. With no code, each line adds its last figure. - subtracts the last figure and P and M
  // use the figure before it. F gives creditors 100 and other funding 100 - 250 = -150. K marks a
  // heading line that switches to the entry's group.
  const Case cases[] = {
      {"the star entry before the set entry",
       {"\"Sales*\",55", "\"Sales\",55,S"},
       "Sales - Export 1200\r\n",
       {{kRevenue, 1200}}},
      {"two lines add up", {"\"Sales\",55"}, "Sales  100\r\nSales  250\r\n", {{kRevenue, 350}}},
      {"set keeps the last", {"\"Sales\",55,S"}, "Sales  100\nSales  250", {{kRevenue, 250}}},
      {"subtract", {"\"Creditors\",67,-"}, "Creditors  100  250\n", {{kTradeCreditors, -250}}},
      {"P adds the one before", {"\"Creditors\",67,P"}, "Creditors  100  250\n", {{kTradeCreditors, 100}}},
      {"M subtracts the one before", {"\"Creditors\",67,M"}, "Creditors  100  250\n", {{kTradeCreditors, -100}}},
      {"F also adjusts other funding",
       {"\"Creditors\",67,F"},
       "Creditors  100  250\n",
       {{kTradeCreditors, 100}, {kOtherFundingAdjustment, -150}}},
      {"a label followed by text gives 0", {"\"Revenue\",55"}, "Revenue  none\n", {{kRevenue, 0}}},
      {"a heading switches the group",
       {"\"Other\",44", "\"Assets*\",2,K", "\"Other\",59,,2"},
       "Other  10\r\nAssets\r\nOther  20\r\n",
       {{kOtherCreditors, 10}, {kSundryCurrentAssets, 20}}},
      {"quoted labels", {"\"Revenue\",55"}, "  \"  Revenue\",  500  \r\n\"revenue \"  25\r\n", {{kRevenue, 525}}},
      {"Windows-1252 text", {"\"Umsätze\",55"}, "UMS\xC4TZE  80\n", {{kRevenue, 80}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImportProfile profile;  // each case brings a profile of its own
    const Profile ini = Ini("Case", c.profile);
    host.messages.clear();
    // TextFile overwrites IN.TXT for each case.
    ASSERT_EQ(ImportText(model, profile, ini, "Case", TextFile(c.text)), ImportStatus::Imported);
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
    for (const auto& [cell, value] : c.expected) EXPECT_EQ(model.cells[cell].Value, value) << cell;
    // Clearing ModelChanged keeps the next case's import from asking to save first.
    model.ModelChanged = false;
  }
}

// The edits of a model the person declined to save survive an import that comes to nothing.
TEST_F(TextImportTest, UnreadableInputMeetsAMessageAndKeepsTheModel) {
  const Profile ini = Ini("Fundvale", {"\"Sales\",55"});
  const std::string missing = dir.File("MISSING.TXT");
  fs::create_directory(dir.File("FOLDER.TXT"));
  std::mt19937 random(7);
  // 300000 seeded random bytes, zeros and control bytes included, that match no entry.
  std::string garbage(300000, '\0');
  for (char& b : garbage) b = static_cast<char>(random());
  const std::string binary = TextFile(garbage, "BINARY.TXT");
  const std::string empty = TextFile("", "EMPTY.TXT");

  struct Case {
    std::string path;
    std::string profile;
    ImportStatus status;
    std::string message;
  };
  // A missing file, a folder, binary and empty files that give no useful data, and a section
  // absent from the INI. The last message names the missing section.
  const Case cases[] = {
      {missing, "Fundvale", ImportStatus::FileError, missing + "\nNo such file or directory"},
      {dir.File("FOLDER.TXT"), "Fundvale", ImportStatus::FileError, dir.File("FOLDER.TXT") + "\nIs a directory"},
      {binary, "Fundvale", ImportStatus::NoUsefulData,
       "No useful data found in " + binary + ". Perhaps its not a Fundvale file."},
      {empty, "Fundvale", ImportStatus::NoUsefulData,
       "No useful data found in " + empty + ". Perhaps its not a Fundvale file."},
      {binary, "Nowhere", ImportStatus::NoProfile,
       "Nowhere is not properly defined in your KELDRAY.INI file. You may need to re-install your software."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.profile);
    testing::LoadWholeModelExample(model);
    host.messages.clear();
    // Each case expects two messages: the save question, answered No, and then the warning.
    host.answers = {Answer::No};  // do not save the model before
    model.ModelChanged = true;
    // The last case asks for a section other than the one loaded, so the kept profile cannot
    // satisfy it.
    EXPECT_EQ(ImportText(model, loaded, ini, c.profile, c.path), c.status);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].title, "Keldray");
    EXPECT_EQ(host.messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(host.messages[1].text, c.message);
    EXPECT_EQ(host.pointers.back(), Pointer::Normal);
    ExpectModelKept();
  }
  EXPECT_EQ(testing::ReadFileBytes(binary), garbage);  // the text file is only read
}

TEST_F(TextImportTest, OutOfRangeFiguresAreRefusedAndTheRestGoesOn) {
  const Profile ini = Ini("Case", {"\"Revenue\",55", "\"Debtors\",15"});
  // Revenue allows 0 to 999,999,999. 1e999 goes past any double and is reported as a figure
  // starting 179,769,313,486,231, the size of the largest double, with thousands separators.
  // Control bytes and a high byte around 40 do not stop the Debtors figure from being read.
  const std::string text = "Revenue  1e999\nRevenue  -5\nDebtors  \x01\x02 40\xff\n";
  ASSERT_EQ(ImportText(model, loaded, ini, "Case", TextFile(text)), ImportStatus::Imported);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text.rfind("179,769,313,486,231,", 0), 0u);
  EXPECT_NE(host.messages[0].text.find(" is greater than the maximum value of Revenue which is 999,999,999"),
            std::string::npos);
  EXPECT_EQ(host.messages[1].text.rfind("-5 is less than the minimum value of Revenue which is 0", 0), 0u);
  // Both refused figures leave Revenue at 0 while the import goes on.
  EXPECT_EQ(model.cells[kRevenue].Value, 0);
  EXPECT_EQ(model.cells[kDebtors].Value, 40);
}

TEST_F(TextImportTest, TheDialogAsksForTheFileAndCancelsQuietly) {
  const Profile ini = Ini("Case", {"\"Revenue\",55"});
  const std::string path = TextFile("Revenue  900\n");
  // The host answers the first open dialog with path and the second with a cancel.
  host.chosenFiles = {path, std::nullopt};
  ASSERT_EQ(ImportText(model, loaded, ini, "Case"), ImportStatus::Imported);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].kind, FileDialog::Kind::Open);
  EXPECT_EQ(host.dialogs[0].title, "Keldray File Import");
  EXPECT_EQ(host.dialogs[0].defaultExtension, "TXT");
  EXPECT_EQ(host.dialogs[0].filter, "Text Files(*.TXT)|*.TXT|All Files (*.*)|*.*");
  EXPECT_EQ(model.cells[kRevenue].Value, 900);

  // Declining to save, then cancelling the dialog, leaves the unsaved model as it was.
  host.answers = {Answer::No};
  EXPECT_EQ(ImportText(model, loaded, ini, "Case"), ImportStatus::Cancelled);
  ASSERT_EQ(host.messages.size(), 1u);  // only the save question
  EXPECT_EQ(model.cells[kRevenue].Value, 900);
  EXPECT_TRUE(model.ModelChanged);

  // Cancelling the save question ends the import before anything else.
  host.answers = {Answer::Cancel};
  EXPECT_EQ(ImportText(model, loaded, ini, "Case", path), ImportStatus::Cancelled);
  // The Cancel answer is the second message. No dialog opened, because a path was given, so the
  // count stays at the two from earlier calls.
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.dialogs.size(), 2u);
  // The title IN.TXT is still the one from the first import.
  EXPECT_EQ(model.ModelTitle, "IN.TXT");
  EXPECT_EQ(model.cells[kRevenue].Value, 900);
}

TEST_F(TextImportTest, ABigImportShowsProgressAndStopsWithTheModelAsItWas) {
  const Profile ini = Ini("Case", {"\"Revenue\",55"});
  std::string text;
  while (text.size() < 2 * kImportProgressSize) text += "Revenue  1\nan unmatched line of the file\n";
  const std::string path = TextFile(text);

  ASSERT_EQ(ImportText(model, loaded, ini, "Case", path), ImportStatus::Imported);
  EXPECT_EQ(model.cells[kRevenue].Value, static_cast<double>(text.size() / 41));
  // Progress comes in thousandths: more than 100 reports that never go down and end at 1000.
  ASSERT_GT(host.progress.size(), 100u);
  EXPECT_TRUE(std::is_sorted(host.progress.begin(), host.progress.end()));
  EXPECT_EQ(host.progress.back(), 1000u);

  testing::LoadWholeModelExample(model);
  model.ModelTitle = "Model1";
  host.answers = {Answer::No};
  host.progress.clear();
  // The host stops the job once progress reaches 500. ImportText returns Cancelled, still reports
  // 1000 to close the display, and leaves the model equal to the example.
  host.stopProgressAt = 500;
  EXPECT_EQ(ImportText(model, loaded, ini, "Case", path), ImportStatus::Cancelled);
  EXPECT_EQ(host.progress.back(), 1000u);  // told that the job ended
  ExpectModelKept();

  // A small file goes by without a word.
  host.progress.clear();
  model.ModelChanged = false;
  // A one-line file reports no progress at all.
  ASSERT_EQ(ImportText(model, loaded, ini, "Case", TextFile("Revenue  5\n", "SMALL.TXT")), ImportStatus::Imported);
  EXPECT_TRUE(host.progress.empty());
}

// Bytes this process has read from files so far.
long long BytesRead() {
  // /proc/self/io lists "key: value" counters; rchar counts bytes passed through read calls, cache
  // hits included. -1 means the counter was not found.
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

TEST_F(TextImportTest, LoadingAProfileReadsTheFileOnce) {
  std::vector<std::string> values;
  for (int k = 0; k < 100; ++k) values.push_back("\"Label " + std::to_string(k) + "\",55");
  Profile ini = Ini("Case", values);
  // More than 1 MiB of comment lines in a second section makes each extra pass over the file show
  // up in rchar.
  std::string padding = "[Padding]\r\n";
  while (padding.size() < (1 << 20)) padding += "; a comment line that only takes room\r\n";
  testing::WriteFileBytes(ini.Path(), testing::ReadFileBytes(ini.Path()) + padding);

  const long long before = BytesRead();
  ASSERT_GE(before, 0);
  ASSERT_TRUE(LoadImportProfile(loaded, ini, host, "Case"));
  EXPECT_EQ(loaded.entries.size(), 100u);
  // Less than twice the file's size was read, so the file was read once rather than once per
  // entry, which for 100 entries would be over 100 MiB.
  EXPECT_LT(BytesRead() - before, 2 * static_cast<long long>(padding.size()));
}

TEST_F(TextImportTest, EveryCellIsShownOnceWhenTheWholeFileIsIn) {
  // Per line the display would cost a full set of cell texts; nobody sees them before the end.
  ASSERT_EQ(ImportText(model, loaded, shipped, "Ledgrix", ShippedFile("import/ledgrix-sample.txt")),
            ImportStatus::Imported);
  EXPECT_LT(host.cellShows, 3 * kCellCount);  // the new model's, then the imported model's, not one per line
  for (int cell = 1; cell <= kCellCount; ++cell) {
    // The host's last text for every cell matches the imported values, so the single display after
    // the import covers them all.
    EXPECT_EQ(host.cellText[cell], CellText(model.cells, cell, false)) << cell;
  }
  EXPECT_NE(model.cells[kRevenue].Value, 0);
}

TEST_F(TextImportTest, ASecondImportUsesTheProfileAlreadyLoaded) {
  const Profile ini = Ini("Case", {"\"Revenue\",55"});
  const std::string path = TextFile("Revenue  900\n");
  ASSERT_EQ(ImportText(model, loaded, ini, "Case", path), ImportStatus::Imported);
  // With the INI removed, the second import cannot read it. The section name differs in case and
  // is still served by the loaded profile, with no message.
  fs::remove(ini.Path());
  model.ModelChanged = false;
  ASSERT_EQ(ImportText(model, loaded, ini, "case", path), ImportStatus::Imported);
  EXPECT_EQ(model.cells[kRevenue].Value, 900);
  EXPECT_TRUE(host.messages.empty());
}

// Each shipped package profile reads its sample into a model whose accounts hold together:
// leaving Data Entry Mode recalculates every figure from the drivers without a question.
TEST_F(TextImportTest, ThePackageSamplesImportIntoCoherentModels) {
  struct Case {
    const char* profile;
    const char* file;
    std::vector<std::pair<int, double>> expected;
  };
  // Each sample's figures must match exactly once the import is done.
  const Case cases[] = {
      {"Fundvale",
       "import/fundvale-sample.txt",
       {{kRevenue, 596200},
        {kSundryIncome, 1800},
        {kVariableCOGS, 227400},
        {kFixedCOGS, 142000},
        {kFixedExpenses, 109500},
        {kFixedAssets, 292500},
        {kSundryCurrentLiabilities, 33722},
        {kEquityOpening, 224700},
        {kEarningsBeforeInterestTax, 109900},
        {kNetDebtClosing, 70000}}},
      {"Brackle",
       "import/brackle-sample.txt",
       {{kRevenue, 1248000},
        {kFixedExpenses, 215000},
        {kTax, 52600},
        {kSundryCurrentLiabilities, 52600},
        {kSundryCurrentAssets, 9000},
        {kOtherCreditors, 38000},
        {kOtherFundingOpening, 40000},
        {kNetDebtOpening, 148000},
        {kEquityClosing, 414400},
        {kNetDebtClosing, 89000}}},
      {"Ledgrix",
       "import/ledgrix-sample.txt",
       {{kRevenue, 486200},
        {kSundryIncome, 1350},
        {kVariableExpenses, 14586},
        {kFixedExpenses, 137150},
        {kSundryCurrentLiabilities, 25593},
        {kNetDebtOpening, 41600},
        {kEquityOpening, 61000},
        {kEarningsBeforeInterestTax, 75614},
        {kNetDebtClosing, 16586}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    ASSERT_EQ(ImportText(model, loaded, shipped, c.profile, ShippedFile(c.file)), ImportStatus::Imported);
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
    for (const auto& [cell, value] : c.expected) EXPECT_EQ(model.cells[cell].Value, value) << cell;
    // Leaving data entry mode recalculates from the drivers. The same cells must then agree to
    // 1e-6, with no message raised.
    ASSERT_TRUE(model.LeaveDataEntryMode(true));
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
    for (const auto& [cell, value] : c.expected) EXPECT_NEAR(model.cells[cell].Value, value, 1e-6) << cell;
    // Clearing ModelChanged keeps the next sample's import from asking to save.
    model.ModelChanged = false;
  }
}

}  // namespace
}  // namespace keldray
