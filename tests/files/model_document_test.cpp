/*
 * Tests saving and opening model files through the host. SaveModel asks for a file when the model
 * has none or when asked to, and refuses read-only or unwritable targets. OpenModel either
 * rebuilds the model from a file or leaves the current one untouched and reports why.
 * ConfirmSaveChanges asks before a changed model is replaced, and NewModel resets to one empty
 * year. Each test starts from the whole-model example titled Budget, with a temporary folder and a
 * host that records messages, dialogs, chosen files and answers.
 */
#include "files/model_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "files/model_file.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

// The low byte comes first: 710 gives 0xC6 then 0x02.
std::string I16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

class ModelDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::LoadWholeModelExample(model);
    model.ModelTitle = "Budget";
    model.ModelNotes = "Notes";
  }
  // A file written by the given version, holding the given extra bytes before its end marker.
  std::string FileFrom(int version, const std::string& extra) {
    std::string image = EncodeModelFile(model);
    // Bytes 2 and 3 hold the writing version. Overwriting them makes the file claim that another
    // version wrote it, shown in messages as 7.15 for 715.
    image.replace(2, 2, I16(version));
    image.insert(image.size() - 4, extra);
    const std::string path = dir.File("FROM" + std::to_string(version) + ".FIN");
    testing::WriteFileBytes(path, image);
    return path;
  }

  testing::TempDir dir;
  testing::RecordingHost host;
  Model model{host};
};

TEST_F(ModelDocumentTest, SaveThenOpenGivesTheSameModel) {
  const std::string path = dir.File("PLAN.FIN");
  host.chosenFiles = {path};
  ASSERT_TRUE(SaveModel(model, false));  // no file yet: the dialog asks
  EXPECT_EQ(host.dialogs.back().title, "Keldray File Save");
  EXPECT_EQ(host.dialogs.back().fileName, "Budget");
  EXPECT_EQ(host.dialogs.back().filter, "Keldray Files(*.FIN)|*.FIN|All Files (*.*)|*.*");
  EXPECT_EQ(model.ModelPath, path);
  EXPECT_FALSE(model.ModelChanged);
  EXPECT_EQ(testing::ReadFileBytes(path).size(), 872u + 6 + 5);

  testing::RecordingHost otherHost;
  Model other(otherHost);
  ASSERT_TRUE(OpenModel(other, path));
  EXPECT_TRUE(otherHost.messages.empty()) << otherHost.LastText();
  EXPECT_EQ(other.ModelTitle, "Budget");
  EXPECT_EQ(other.ModelNotes, "Notes");
  EXPECT_FALSE(other.DataEntryMode);
  // Outside Data Entry Mode, values only need to agree within 1e-9. The next test demands
  // identical bits.
  for (int cell = 1; cell <= kCellCount; ++cell) {
    EXPECT_NEAR(other.cells[cell].Value, model.cells[cell].Value, 1e-9) << cell;
  }
  EXPECT_EQ(other.ModelPath, path);
  EXPECT_EQ(otherHost.recentFiles, std::vector<std::string>{path});
  // The caption is the title followed by the path, shortened at width 29.
  EXPECT_EQ(otherHost.caption, "Budget" + ShortenPath(" - ", dir.Path().string() + "/", "PLAN.FIN", 29));
  EXPECT_FALSE(other.ModelChanged);
  EXPECT_TRUE(other.MemoryLoaded);
  // Opening also loads the memory, so its delta menu item is enabled.
  EXPECT_TRUE(other.PrepareMemoryMenu().deltaEnabled);
}

TEST_F(ModelDocumentTest, DataEntryModeModelsKeepEveryValueExactly) {
  model.DataEntryMode = true;
  model.cells[kDebtors].Value = 1.0 / 3;
  model.ModelPath = dir.File("ENTRY.FIN");
  ASSERT_TRUE(SaveModel(model, false));
  testing::RecordingHost otherHost;
  Model other(otherHost);
  ASSERT_TRUE(OpenModel(other, model.ModelPath));
  EXPECT_TRUE(other.DataEntryMode);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cell == kBaseRevenue || cell == kVolumeRevenue) continue;  // derived from Revenue again
    // memcmp compares all eight bytes of each double, so 1/3 must come back bit for bit, not just
    // close.
    EXPECT_EQ(std::memcmp(&other.cells[cell].Value, &model.cells[cell].Value, 8), 0) << cell;
  }
}

TEST_F(ModelDocumentTest, RefusedFilesLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* title;
    std::string text;
  };
  const std::string full = EncodeModelFile(model);
  // A text file is not recognised at all. A header carrying I16(710) is refused as written by
  // version 7.1. The first 500 bytes of a good image are refused as ending too early. Every
  // message starts with the path.
  const Case cases[] = {
      {"TEXT.FIN", "Revenue 1000\r\n", "Keldray Error", " is not recognisable as an Keldray File"},
      {"NEWER.FIN", "DS" + I16(710) + " D", "Keldray",
       " was written by Keldray Version 7.1\nIt cannot be read by this version without conversion."},
      {"CUT.FIN", full.substr(0, 500), "Keldray", "\nThe file ends before its sections do."},
  };
  testing::RecordingHost otherHost;
  Model other(otherHost);
  other.ModelPath = "/kept/KEPT.FIN";
  // The path and this value must survive every refused open.
  other.cells[kFixedCOGS].Value = 42;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    testing::WriteFileBytes(path, c.bytes);
    EXPECT_FALSE(OpenModel(other, path));
    EXPECT_EQ(otherHost.messages.back().title, c.title);
    EXPECT_EQ(otherHost.LastText(), path + c.text);
    EXPECT_EQ(other.ModelPath, "/kept/KEPT.FIN");
    EXPECT_EQ(other.cells[kFixedCOGS].Value, 42);
    // A refused file is never rewritten.
    EXPECT_EQ(testing::ReadFileBytes(path), c.bytes);
  }
  EXPECT_FALSE(OpenModel(other, dir.File("MISSING.FIN")));
  // The system's error text follows the path after a line break, and the failed open must not
  // create the file.
  EXPECT_EQ(otherHost.LastText(), dir.File("MISSING.FIN") + "\nNo such file or directory");
  EXPECT_FALSE(std::filesystem::exists(dir.File("MISSING.FIN")));
}

TEST_F(ModelDocumentTest, UnknownContentWarnsWithTheVersionFamilyRule) {
  const std::string unknownSection = I16(9) + I16(2) + "??";
  const std::string unknownCell = I16(3) + I16(10) + I16(500) + std::string(8, '\0');
  const std::string notANumber = I16(3) + I16(10) + I16(55) + std::string(6, '\0') + "\xF8\x7F";
  struct Case {
    int version;
    std::string extra;
    std::string prefix;  // "" for no message
  };
  // Files from 7.15 with unknown content are warned about with their version named. Those from
  // 7.05 and 7.02 get only the warning that saving may lose information. A 7.15 file with no extra
  // content opens without a message.
  const Case cases[] = {
      {715, unknownSection, " was written by Keldray Version 7.15\n"},
      {705, unknownSection, ""},
      {715, unknownCell, " was written by Keldray Version 7.15\n"},
      {702, notANumber, ""},
      {715, "", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    testing::RecordingHost otherHost;
    Model other(otherHost);
    const std::string path = FileFrom(c.version, c.extra);
    ASSERT_TRUE(OpenModel(other, path));
    // "-" marks the row with no extra content, where no message may appear at all.
    if (c.prefix == "-") {
      EXPECT_TRUE(otherHost.messages.empty());
      continue;
    }
    ASSERT_EQ(otherHost.messages.size(), 1u);
    EXPECT_EQ(otherHost.LastText(),
              (c.prefix.empty() ? "" : path + c.prefix) + "If you SAVE this file some information may be lost.");
    EXPECT_EQ(other.cells[kRevenue].Value, 1000);  // the rest was loaded
  }
}

TEST_F(ModelDocumentTest, ReadOnlyFileIsNotOverwritten) {
  model.ModelPath = dir.File("LOCKED.FIN");
  testing::WriteFileBytes(model.ModelPath, "old");
  ::chmod(model.ModelPath.c_str(), 0444);
  model.ModelChanged = true;
  EXPECT_FALSE(SaveModel(model, false));
  EXPECT_EQ(host.LastText(), model.ModelPath + " is a READ ONLY FILE");
  EXPECT_TRUE(model.ModelChanged);
  EXPECT_EQ(testing::ReadFileBytes(model.ModelPath), "old");

  // Chosen in the save dialog, it is refused the same way.
  const std::string locked = model.ModelPath;
  model.ModelPath = dir.File("OTHER.FIN");
  host.chosenFiles = {locked};
  // Passing true makes SaveModel ask through the dialog even though the model has a path. A
  // read-only choice is refused without taking over the model's path.
  EXPECT_FALSE(SaveModel(model, true));
  EXPECT_EQ(host.LastText(), locked + " is a READ ONLY FILE");
  EXPECT_EQ(model.ModelPath, dir.File("OTHER.FIN"));
  EXPECT_EQ(testing::ReadFileBytes(locked), "old");
}

TEST_F(ModelDocumentTest, FailedSaveKeepsThePathAndTheOldFile) {
  model.ModelPath = dir.File("KEEP.FIN");
  testing::WriteFileBytes(model.ModelPath, "previous");
  model.ModelChanged = true;
  // The chosen folder does not exist, so the write fails. The model's path, its changed flag and
  // the old file all stay as they were.
  host.chosenFiles = {dir.File("no-such-folder/NEW.FIN")};
  EXPECT_FALSE(SaveModel(model, true));
  EXPECT_EQ(host.LastText(), dir.File("no-such-folder/NEW.FIN") + "\nNo such file or directory");
  EXPECT_EQ(model.ModelPath, dir.File("KEEP.FIN"));
  EXPECT_TRUE(model.ModelChanged);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("KEEP.FIN")), "previous");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

TEST_F(ModelDocumentTest, SaveQuestion) {
  struct Case {
    const char* what;
    Answer answer;
    bool goOn;
    bool changedAfter;
  };
  // Yes opens the save dialog, and the cancelled dialog (nullopt) means the caller must stop. No
  // lets the caller go on without saving. Cancel stops. In every row ModelChanged stays true.
  const Case cases[] = {
      {"yes, then the dialog is cancelled", Answer::Yes, false, true},
      {"no: the flag stays until the caller replaces the model", Answer::No, true, true},
      {"cancel", Answer::Cancel, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model.ModelPath.clear();
    model.ModelChanged = true;
    host.answers = {c.answer};
    host.chosenFiles = {std::nullopt};
    EXPECT_EQ(ConfirmSaveChanges(model), c.goOn);
    EXPECT_EQ(host.LastText(), "Model not saved. Save it now?");
    EXPECT_EQ(host.messages.back().buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(model.ModelChanged, c.changedAfter);
    host.chosenFiles.clear();
  }
  host.messages.clear();
  model.ModelChanged = false;
  EXPECT_TRUE(ConfirmSaveChanges(model));  // nothing changed: no question
  EXPECT_TRUE(host.messages.empty());

  // Yes to the question and a cancelled dialog cancel the new model that asked.
  model.ModelChanged = true;
  host.answers = {Answer::Yes};
  host.chosenFiles = {std::nullopt};
  // NewModel asks the same question first. After Yes and a cancelled dialog it returns false, and
  // Revenue keeps the example's 1000.
  EXPECT_FALSE(NewModel(model));
  EXPECT_EQ(model.cells[kRevenue].Value, 1000);
}

// Declining to save and then failing keeps the edits, still to be asked about.
TEST_F(ModelDocumentTest, AnOpenThatFailsAfterNoKeepsTheModelChanged) {
  // The first 100 bytes of a good image make a file that ends before its sections do.
  testing::WriteFileBytes(dir.File("CUT.FIN"), EncodeModelFile(model).substr(0, 100));
  const std::string paths[] = {dir.File("MISSING.FIN"), dir.File("CUT.FIN")};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    model.cells[kRevenue].Value = 4321;
    model.ModelChanged = true;
    host.answers = {Answer::No};
    EXPECT_FALSE(OpenModel(model, path));
    EXPECT_TRUE(model.ModelChanged);
    EXPECT_EQ(model.cells[kRevenue].Value, 4321);
    EXPECT_EQ(model.ModelTitle, "Budget");
  }
  // Once a model replaces it, the declined one is gone for good and nothing asks again.
  model.ModelChanged = true;
  host.answers = {Answer::No};
  // The answer No lets NewModel replace the model, which clears ModelChanged.
  ASSERT_TRUE(NewModel(model));
  EXPECT_FALSE(model.ModelChanged);
}

TEST_F(ModelDocumentTest, NewModelIsOneEmptyYearInDataEntryMode) {
  // NewModel keeps the periods-per-year value (12) and takes the time period from it. It sets days
  // to 365 and shares to 1, zeroes both Revenue's value and its saved value, and shows empty
  // inputs as dots.
  model.cells[kPeriodsPerYear].Value = 12;
  model.ModelPath = "/data/OLD.FIN";
  ASSERT_TRUE(NewModel(model));
  EXPECT_EQ(model.ModelTitle, "Model1");
  EXPECT_EQ(model.ModelPath, "");
  EXPECT_EQ(model.ModelNotes, "");
  EXPECT_TRUE(model.DataEntryMode);
  EXPECT_FALSE(model.ModelChanged);
  EXPECT_EQ(model.cells[kPeriodsPerYear].Value, 12);
  EXPECT_EQ(model.cells[kTimePeriod].Value, 12);
  EXPECT_EQ(model.cells[kDays].Value, 365);
  EXPECT_EQ(model.cells[kNumberOfShares].Value, 1);
  EXPECT_EQ(model.cells[kRevenue].Value, 0);
  EXPECT_EQ(model.cells[kRevenue].SavedValue, 0);
  EXPECT_EQ(host.periods.back().caption, "Time Period 12 Months");
  EXPECT_EQ(host.cellText.at(kRevenue), ". . . . . .");

  model.cells[kPeriodsPerYear].Value = 0;
  // A periods-per-year value of 0 falls back to 365.
  ASSERT_TRUE(NewModel(model));
  EXPECT_EQ(model.cells[kPeriodsPerYear].Value, 365);
  EXPECT_EQ(model.cells[kTimePeriod].Value, 365);
  EXPECT_EQ(host.periods.back().unitButton, 0);
}

}  // namespace
}  // namespace keldray
