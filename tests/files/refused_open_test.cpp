// A model file that reads well but whose recalculation drives a cell out of its limits is refused
// on open, and nothing of the model open before changes.
#include <gtest/gtest.h>

#include "files/model_document.h"
#include "support/example_models.h"
#include "support/overstocked_model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

TEST(RefusedOpenTest, TheModelItsFileAndItsUndoStayAsTheyWere) {
  testing::TempDir dir;
  testing::RecordingHost host;
  Model model(host);
  testing::LoadWholeModelExample(model);
  model.ModelTitle = "Budget";
  model.ModelPath = dir.File("PLAN.FIN");
  UpdateModelCaption(model);
  ASSERT_TRUE(model.EnterValue(kFixedCOGS, 90));
  ASSERT_TRUE(model.UndoEnabled);
  model.ModelChanged = false;
  const Model before = model;
  const std::string caption = host.caption;

  const std::string stock = dir.File("STOCK.FIN");
  const std::string image = testing::OverstockedModelFile(host);
  testing::WriteFileBytes(stock, image);
  EXPECT_EQ(OpenModelFile(model, stock), OpenResult::Refused);

  ASSERT_EQ(host.messages.size(), 1u) << host.LastText();
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_EQ(host.messages[0].text, testing::kOverstockedMessage);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    SCOPED_TRACE(model.cells[cell].TrimmedName());
    EXPECT_EQ(model.cells[cell].Value, before.cells[cell].Value);
    EXPECT_EQ(model.cells[cell].SavedValue, before.cells[cell].SavedValue);
    EXPECT_EQ(model.cells[cell].EntryValue, before.cells[cell].EntryValue);
    EXPECT_EQ(host.cellText.at(cell), CellText(model.cells, cell, false));
  }
  EXPECT_FALSE(model.DataEntryMode);
  EXPECT_TRUE(model.UndoEnabled);
  EXPECT_FALSE(model.RedoEnabled);
  EXPECT_FALSE(model.MemoryLoaded);
  EXPECT_FALSE(model.ModelChanged);
  EXPECT_EQ(model.ModelTitle, "Budget");
  EXPECT_EQ(model.ModelPath, dir.File("PLAN.FIN"));
  EXPECT_EQ(model.ModelCaption, before.ModelCaption);
  EXPECT_EQ(host.caption, caption);
  EXPECT_EQ(model.ColourScheme, 1);
  EXPECT_EQ(host.schemes, (std::vector<int>{0, 1}));  // the file's scheme came and went
  EXPECT_TRUE(host.recentFiles.empty());
  EXPECT_EQ(host.pointers.back(), Pointer::Normal);

  // Undo still takes back the entry made before the open; a save writes the model's own file.
  model.SwapWithSaved(false);
  EXPECT_EQ(model.cells[kFixedCOGS].Value, 100);
  model.ModelChanged = true;
  ASSERT_TRUE(SaveModel(model, false));
  EXPECT_EQ(testing::ReadFileBytes(stock), image);
  EXPECT_TRUE(std::filesystem::exists(dir.File("PLAN.FIN")));
}

TEST(RefusedOpenTest, OnlyTheSweepRefusesTheOpen) {
  testing::TempDir dir;
  testing::RecordingHost host;
  Model model(host);
  // Saved in Data Entry Mode the same figures open: that mode has no sweep.
  testing::WriteFileBytes(dir.File("ENTRY.FIN"), testing::OverstockedModelFile(host, true));
  EXPECT_EQ(OpenModelFile(model, dir.File("ENTRY.FIN")), OpenResult::Opened);
  EXPECT_TRUE(model.DataEntryMode);
  EXPECT_EQ(model.cells[kRawMaterialsDays].Value, 9000);
  EXPECT_EQ(model.ModelPath, dir.File("ENTRY.FIN"));

  EXPECT_EQ(OpenModelFile(model, dir.File("MISSING.FIN")), OpenResult::Unreadable);
  host.chosenFiles = {std::nullopt};
  EXPECT_EQ(OpenModelFile(model), OpenResult::Cancelled);
}

}  // namespace
}  // namespace keldray
