/*
 * Tests RolloverModel: closing funding becomes opening funding, the model turns into an unsaved,
 * untitled-path "Rollover" model in Data Entry Mode, and an information message is shown. The
 * Delta view then compares the rolled-over figures with the ones before. Cancelling the
 * save-changes question, or a sweep that stops when Data Entry Mode is left, refuses the rollover
 * and leaves the model unchanged.
 */
#include "files/rollover.h"

#include <gtest/gtest.h>

#include "files/model_document.h"
#include "model/model.h"
#include "support/example_models.h"
#include "support/overstocked_model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

TEST(RolloverTest, ClosingFundingBecomesOpeningFunding) {
  testing::RecordingHost host;
  Model model(host);
  testing::LoadWholeModelExample(model);
  // Other funding opens at 40 and is adjusted by 10, so after the rollover it opens at 50.
  model.cells[kOtherFundingOpening].Value = 40;
  model.cells[kOtherFundingAdjustment].Value = 10;
  ASSERT_EQ(Recalculate(model.cells), 0);
  const CellTable before = model.cells;

  ASSERT_TRUE(RolloverModel(model));
  // The tolerance allows for rounding in the recalculated closing figures.
  EXPECT_NEAR(model.cells[kNetDebtOpening].Value, before[kNetDebtClosing].Value, 1e-9);
  EXPECT_NEAR(model.cells[kEquityOpening].Value, before[kEquityClosing].Value, 1e-9);
  EXPECT_NEAR(model.cells[kOtherFundingOpening].Value, 50, 1e-9);
  EXPECT_EQ(model.ModelTitle, "Rollover");
  EXPECT_EQ(host.caption, "Rollover");
  EXPECT_EQ(model.ModelPath, "");
  EXPECT_TRUE(model.DataEntryMode);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Rollover completed. Previous closing funding has been transferred to opening funding.");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);

  // Delta shows what the rollover changed.
  EXPECT_TRUE(model.PrepareMemoryMenu().deltaEnabled);
  // Delta shows the change from the previous figures. The example opened net debt at 200, so the
  // new opening shows as closing minus 200, and unchanged cells such as fixed assets show 0.
  model.ToggleDelta();
  EXPECT_NEAR(model.cells[kNetDebtOpening].Value, before[kNetDebtClosing].Value - 200, 1e-9);
  EXPECT_EQ(model.cells[kFixedAssets].Value, 0);
}

TEST(RolloverTest, CancelledSaveQuestionChangesNothing) {
  testing::RecordingHost host;
  Model model(host);
  testing::LoadWholeModelExample(model);
  model.ModelChanged = true;
  // ModelChanged makes the rollover ask whether to save first, and the queued Cancel answers that
  // question.
  host.answers = {Answer::Cancel};
  EXPECT_FALSE(RolloverModel(model));
  EXPECT_EQ(model.cells[kNetDebtOpening].Value, 200);
  EXPECT_NE(model.ModelTitle, "Rollover");
}

// Leaving Data Entry Mode runs the sweep; a model whose drivers carry a cell out of its limits
// stops it. The rollover is then refused with the sweep's own message, and nothing changes.
TEST(RolloverTest, ASweepThatStopsLeavesTheModelAsItWas) {
  testing::RecordingHost host;
  Model model(host);
  testing::TempDir dir;
  const std::string stock = dir.File("STOCK.FIN");
  // Passing true saves the file in Data Entry Mode, so it opens without the sweep that would
  // refuse it.
  testing::WriteFileBytes(stock, testing::OverstockedModelFile(host, true));
  ASSERT_EQ(OpenModelFile(model, stock), OpenResult::Opened);
  // The edit is made before the snapshot, so the check below also shows that the rollover did not
  // overwrite it.
  model.cells[kEquityClosing].Value = 75;
  const Model before = model;
  // This drops any messages from the open, so only the rollover's messages are counted.
  host.messages.clear();

  EXPECT_FALSE(RolloverModel(model));
  ASSERT_EQ(host.messages.size(), 1u) << host.LastText();
  EXPECT_EQ(host.messages[0].text, testing::kOverstockedMessage);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    SCOPED_TRACE(model.cells[cell].TrimmedName());
    EXPECT_EQ(model.cells[cell].Value, before.cells[cell].Value);
    EXPECT_EQ(model.cells[cell].SavedValue, before.cells[cell].SavedValue);
  }
  EXPECT_TRUE(model.DataEntryMode);
  EXPECT_TRUE(model.MemoryLoaded);  // the open's, still comparing with the model before it
  EXPECT_FALSE(model.ModelChanged);
  EXPECT_EQ(model.ModelTitle, "Overstocked");
  EXPECT_EQ(model.ModelPath, stock);
  EXPECT_EQ(host.caption, before.ModelCaption);
}

}  // namespace
}  // namespace keldray
