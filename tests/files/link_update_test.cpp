#include "files/link_update.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "files/model_document.h"
#include "files/model_file.h"
#include "files/rollover.h"
#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

// The desktop's part: it is told when the links change, to underline and watch.
class FollowingHost : public testing::RecordingHost {
 public:
  int linkChanges = 0;
  void LinksChanged() override { ++linkChanges; }
};

class LinkUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewModel(model);  // in Data Entry Mode, where every input takes a figure as it comes
    model.EnterValue(kRevenue, 1000);
    host.messages.clear();
  }
  // A spreadsheet saves as spreadsheets do: a new file renamed over the old one.
  void Save(const std::string& name, const std::string& rows) {
    const std::string path = folder.File(name);
    testing::WriteFileBytes(path + ".new", rows);
    std::filesystem::rename(path + ".new", path);
  }
  bool Paste(int cell, const std::string& text) {
    return PasteLink(model, cell, ParseLinkReference(text, folder.Path().string()), text);
  }

  testing::TempDir folder;
  FollowingHost host;
  Model model{host};
};

TEST_F(LinkUpdateTest, PasteLinkEntersTheFigureAndSaysPlainlyWhyNot) {
  Save("actuals.csv", "Item,Amount\nRevenue,\"1,250.40\"\nNote,N/A\nLoss,(40)\n");
  testing::WriteFileBytes(folder.File("notes.pdf"), "%PDF-1.4");
  const struct {
    const char* what;
    int cell;
    const char* clipboard;
    double value;         // the cell's value afterwards
    const char* message;  // the one message, "" for none
  } cases[] = {
      {"a figure as the .csv shows it", kRevenue, "actuals.csv#B2", 1250, ""},
      {"no such file", kRevenue, "budget.csv#B2", 1000, "Paste Link Failed - no such file\nbudget.csv#B2"},
      {"not a spreadsheet", kRevenue, "notes.pdf#A1", 1000,
       "Paste Link Failed - not a spreadsheet: only .xlsx, .ods and .csv files are read\nnotes.pdf#A1"},
      {"no such sheet", kRevenue, "actuals.csv#Costs!B2", 1000, "Paste Link Failed - no such sheet: Costs\nactuals.csv#Costs!B2"},
      {"no such cell", kRevenue, "actuals.csv#B0", 1000, "Paste Link Failed - no such cell: B0\nactuals.csv#B0"},
      {"the cell holds text", kRevenue, "actuals.csv#B3", 1000,
       "Paste Link Failed - the cell B3 holds text: \"N/A\"\nactuals.csv#B3"},
      {"the cell is empty", kRevenue, "actuals.csv#B9", 1000, "Paste Link Failed - the cell B9 is empty\nactuals.csv#B9"},
      {"a figure the box cannot take", kRevenue, "actuals.csv#B4", 1000, "-40 is less than the minimum value of Revenue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model.EnterValue(kRevenue, 1000);
    BreakLink(model, kRevenue);
    host.messages.clear();
    const bool linked = Paste(c.cell, c.clipboard);
    EXPECT_EQ(linked, !*c.message);
    EXPECT_EQ(model.cells[c.cell].Value, c.value);
    EXPECT_EQ(FindLink(model.Links, c.cell) != nullptr, linked);
    if (*c.message) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.LastText().rfind(c.message, 0), 0u) << host.LastText();
    } else {
      EXPECT_TRUE(host.messages.empty()) << host.LastText();
    }
  }
  const CellLink* link = FindLink(model.Links, kRevenue);
  EXPECT_EQ(link, nullptr);  // the last paste failed: no link is left behind
}

TEST_F(LinkUpdateTest, ASavedDocumentArrivesAsATypedEntryAndADeletedOneClosesTheLink) {
  Save("actuals.csv", "Revenue,1500\n");
  ASSERT_TRUE(Paste(kRevenue, "actuals.csv#B1"));
  const std::string document = folder.File("actuals.csv");
  EXPECT_EQ(model.cells[kRevenue].Value, 1500);

  Save("actuals.csv", "Revenue,1750\nCosts,20\n");
  model.SaveUndoPoint(false);
  FollowDocument(model, document);
  EXPECT_EQ(model.cells[kRevenue].Value, 1750);
  EXPECT_TRUE(model.UndoEnabled);  // its own undo point
  EXPECT_EQ(FindLink(model.Links, kRevenue)->lastValue, 1750);

  // Undone, the box keeps the earlier figure until the document's figure changes again.
  model.SwapWithSaved(false);
  EXPECT_EQ(model.cells[kRevenue].Value, 1500);
  Save("actuals.csv", "Revenue,1750\nCosts,25\n");
  FollowDocument(model, document);
  EXPECT_EQ(model.cells[kRevenue].Value, 1500);

  // A cell that holds no figure is said once, however often the document is saved so.
  Save("actuals.csv", "Revenue,n/a\n");
  FollowDocument(model, document);
  FollowDocument(model, document);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.LastText(), "Revenue has received invalid data via a link. The data has been ignored.");
  EXPECT_EQ(model.cells[kRevenue].Value, 1500);
  EXPECT_EQ(FindLink(model.Links, kRevenue)->problem, "the cell B1 holds text: \"n/a\"");

  std::filesystem::remove(document);
  FollowDocument(model, document);
  EXPECT_EQ(FindLink(model.Links, kRevenue), nullptr);
  EXPECT_EQ(model.cells[kRevenue].Value, 1500);  // the figure stays
  EXPECT_EQ(host.messages.size(), 1u);           // closed as the source closing is: silently
}

TEST_F(LinkUpdateTest, ALaterFailureIsALinkError) {
  Save("actuals.csv", "Revenue,1500\n");
  ASSERT_TRUE(Paste(kRevenue, "actuals.csv#B1"));
  testing::WriteFileBytes(folder.File("actuals.csv.new"), "PK\x03\x04 cut short");
  std::filesystem::rename(folder.File("actuals.csv.new"), folder.File("actuals.csv"));
  EXPECT_FALSE(UpdateLink(model, kRevenue));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray Error");
  EXPECT_EQ(host.LastText().rfind("Link Error - ", 0), 0u) << host.LastText();
  EXPECT_NE(host.LastText().find("\n" + folder.File("actuals.csv") + "#B1"), std::string::npos) << host.LastText();
  EXPECT_NE(FindLink(model.Links, kRevenue), nullptr);  // it follows the next save that reads well
}

TEST_F(LinkUpdateTest, AnOpenedModelAsksWhetherToUpdateItsFigures) {
  Save("actuals.csv", "Revenue,1500\nFixed,300\n");
  ASSERT_TRUE(Paste(kRevenue, "actuals.csv#B1"));
  ASSERT_TRUE(Paste(kFixedCOGS, "actuals.csv#B2"));
  const std::string path = folder.File("plan.FIN");
  model.ModelPath = path;
  ASSERT_TRUE(SaveModel(model, false));
  Save("actuals.csv", "Revenue,1800\nFixed,350\n");

  for (const Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    model.ModelChanged = false;
    NewModel(model);
    host.messages.clear();
    host.answers = {answer};
    ASSERT_TRUE(OpenModel(model, path));
    EXPECT_TRUE(host.messages.empty());  // the open itself asks nothing: the desktop asks after it
    OfferLinkUpdate(model);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "This model follows 2 spreadsheet figures. Update them now?");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(model.Links.size(), 2u);
    EXPECT_EQ(model.cells[kRevenue].Value, answer == Answer::Yes ? 1800 : 1500);
    EXPECT_EQ(model.cells[kFixedCOGS].Value, answer == Answer::Yes ? 350 : 300);
    EXPECT_EQ(model.ModelChanged, answer == Answer::Yes);
  }
  // One figure is asked about as one.
  BreakLink(model, kFixedCOGS);
  host.messages.clear();
  host.answers = {Answer::No};
  OfferLinkUpdate(model);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "This model follows 1 spreadsheet figure. Update it now?");
}

TEST_F(LinkUpdateTest, OpeningAModelKeepsItsLinksAsSavedAndRollingItOverEndsThem) {
  Save("actuals.csv", "Revenue,1500\n");
  ASSERT_TRUE(Paste(kRevenue, "actuals.csv#B1"));
  const std::string image = EncodeModelFile(model);
  testing::RecordingHost quiet;
  Model other(quiet);
  ASSERT_EQ(OpenModelImage(other, folder.File("plan.FIN"), image), OpenResult::Opened);
  EXPECT_TRUE(quiet.messages.empty());
  EXPECT_EQ(other.Links, model.Links);
  const std::string again = EncodeModelFile(other);  // saved again: the links as they were
  EXPECT_EQ(again.substr(again.find("KLNK")), image.substr(image.find("KLNK")));

  // Next period's model is not the documents' any more.
  RolloverModel(other);
  EXPECT_TRUE(other.Links.empty());
  EXPECT_EQ(EncodeModelFile(other).find("KLNK"), std::string::npos);
}

}  // namespace
}  // namespace keldray
