/*
 * Checks Data Entry Mode on a Model that reports to a recording host. Typed amounts set the
 * drivers, and the drivers are derived back from the amounts. Leaving with verification
 * recalculates in the normal way and asks about each cell whose recalculated value differs from
 * the typed one. Replies come one at a time from host.answers: Yes stops asking and keeps the
 * recalculated model, No moves on to the next differing cell, and Cancel restores the typed model
 * and stays in the mode.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

// A small set of accounts typed in Data Entry Mode: Revenue 1,000, Debtors 100 and Raw Materials 50
// although there is no Variable COGS, so no Raw Materials days can reproduce them.
class DataEntryModeTest : public ::testing::Test {
 protected:
  // Days of 365 make day drivers divide by a full year. The mode must be entered before the
  // amounts are typed.
  void SetUp() override {
    model.cells[kPeriodsPerYear].Value = 1;
    model.cells[kTimePeriod].Value = 1;
    model.cells[kDays].Value = 365;
    model.cells[kNumberOfShares].Value = 1;
    model.EnterDataEntryMode();
    ASSERT_TRUE(model.EnterValue(kRevenue, 1000));
    ASSERT_TRUE(model.EnterValue(kDebtors, 100));
    ASSERT_TRUE(model.EnterValue(kRawMaterials, 50));
    ASSERT_TRUE(host.messages.empty()) << host.LastText();
  }
  double V(int cell) const { return model.cells[cell].Value; }

  testing::RecordingHost host;
  Model model{host};
};

constexpr const char* kFirstQuestion =
    "Recalculation of Raw Materials gives 0 not 50.\r\n"
    "Raw Materials depends on Variable COGS and Raw Materials days.\r\n"
    "Suppress any other warning messages?\r\n"
    "Choose CANCEL to return to Data Entry Mode.";

TEST_F(DataEntryModeTest, AmountsDriveTheDrivers) {
  EXPECT_TRUE(model.DataEntryMode);
  // Debtors days are 100 / 1,000 × 365 = 36.5. Raw Materials days stay 0 because there is no
  // Variable COGS.
  EXPECT_NEAR(V(kDebtorsDays), 36.5, 1e-12);
  EXPECT_EQ(V(kRawMaterialsDays), 0);
  EXPECT_EQ(V(kCurrentAssets), 150);
  EXPECT_EQ(V(kBaseRevenue), 1000);
}

// Entering the mode folds the 10 % increase into Base Revenue and marks the model changed.
TEST_F(DataEntryModeTest, EnteringAcceptsTheRevenueIncrease) {
  Model other(host);
  other.cells[kRevenue].Value = 1100;
  other.cells[kRevenuePriceIncreasePct].Value = 10;
  other.EnterDataEntryMode();
  EXPECT_TRUE(other.DataEntryMode);
  EXPECT_TRUE(other.ModelChanged);
  EXPECT_EQ(other.cells[kBaseRevenue].Value, 1100);
  EXPECT_EQ(other.cells[kRevenuePriceIncreasePct].Value, 0);
}

TEST_F(DataEntryModeTest, YesStopsAskingAndKeepsTheRecalculatedModel) {
  host.answers = {Answer::Yes};
  EXPECT_TRUE(model.LeaveDataEntryMode(true));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kFirstQuestion);
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_FALSE(model.DataEntryMode);
  // Raw Materials takes its recalculated 0, while EntryValue still holds the typed 50.
  EXPECT_EQ(V(kRawMaterials), 0);
  EXPECT_EQ(V(kDebtors), 100);
  EXPECT_EQ(model.cells[kRawMaterials].EntryValue, 50);
  EXPECT_EQ(host.advisorHides, 1);
}

TEST_F(DataEntryModeTest, NoAsksAboutEveryOtherDifferingCell) {
  host.answers.assign(20, Answer::No);
  EXPECT_TRUE(model.LeaveDataEntryMode(true));
  ASSERT_GE(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[0].text, kFirstQuestion);
  // With Raw Materials at 0, Current Assets falls from 150 to 100.
  EXPECT_EQ(host.messages[1].text.rfind("Recalculation of Current Assets gives 100 not 150.\r\n", 0), 0u);
  EXPECT_EQ(host.messages[2].text.rfind("Recalculation of Working Capital gives", 0), 0u);
  // Each question uses up exactly one scripted answer.
  EXPECT_EQ(host.answers.size(), 20 - host.messages.size());
  EXPECT_FALSE(model.DataEntryMode);
}

TEST_F(DataEntryModeTest, CancelRestoresTheEnteredModelAndTheMode) {
  host.answers = {Answer::Cancel};
  EXPECT_FALSE(model.LeaveDataEntryMode(true));
  EXPECT_TRUE(model.DataEntryMode);
  EXPECT_EQ(V(kRawMaterials), 50);
  EXPECT_EQ(V(kCurrentAssets), 150);
  // The restored value is also shown again in its box.
  EXPECT_EQ(host.cellText.at(kRawMaterials), "50");
}

TEST_F(DataEntryModeTest, LeavingWithoutVerifyAsksNothing) {
  EXPECT_TRUE(model.LeaveDataEntryMode(false));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(model.DataEntryMode);
}

TEST_F(DataEntryModeTest, OutOfRangeDriverKeepsTheModeOn) {
  // No sweep in Data Entry Mode: Debtors days of 730 are accepted until the mode is left.
  EXPECT_TRUE(model.EnterValue(kDebtors, 2000));
  // 2,000 / 1,000 × 365 = 730 days, above the 365 limit.
  EXPECT_NEAR(V(kDebtorsDays), 730, 1e-9);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(model.LeaveDataEntryMode(true));
  EXPECT_EQ(host.LastText(), "730.00 is greater than the maximum value of Debtors days which is 365.00");
  EXPECT_TRUE(model.DataEntryMode);
  // After the refusal the pointer goes back to normal.
  EXPECT_EQ(host.pointers.back(), Pointer::Normal);
  EXPECT_EQ(model.cells[kRevenue].EntryValue, 1000);  // cells before the violation were taken
}

}  // namespace
}  // namespace keldray
