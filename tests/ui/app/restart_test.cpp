// The program started, left and started again: where its window stands, and what start-up and
// the File menu do with a model file that cannot stand once recalculated.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <cstdlib>

#include "files/model_document.h"
#include "person_fixture.h"
#include "support/overstocked_model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "ui/chart/main_window.h"

namespace keldray {
namespace {

// "646x491+100+80", so that a failure reads as a place.
std::string Text(const QRect& r) {
  // Reads geometry(), the client area without the frame, so the numbers compared are the ones the
  // profile is checked against below.
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
         std::to_string(r.y());
}

// A person with a home and a profile of their own, who starts the program and leaves it.
class RestartTest : public testing::PersonTest {
 protected:
  // A test that stops with the program still started closes it here, before the person's own
  // teardown.
  void TearDown() override {
    if (main) Exit();
    PersonTest::TearDown();
  }
  // The profile marks the documents as already copied and adds the given Screen keys; an empty
  // string leaves the Screen section with no keys.
  void UseProfile(const std::string& screen) {
    std::filesystem::create_directories(home.Path() / "config");
    testing::WriteFileBytes(Profile(), "[Defaults]\nUserDocsCopied=Y\n[Screen]\n" + screen);
  }
  // close() must be accepted, so no save question may be left open when a test exits.
  void Exit() {
    EXPECT_TRUE(main->close());
    Leave();
  }
};

// The stored 1500, 1200, 9690 and 7365 come back as a 646x491 window at 100,80; ten rounds of exit
// and start must give that exact geometry each time.
TEST_F(RestartTest, TenExitsAndStartsLeaveTheWindowWhereItWas) {
  UseProfile("ScreenLeft=1500\nScreenTop=1200\nScreenWidth=9690\nScreenHeight=7365\n");
  Start();
  const std::string first = Text(main->geometry());
  EXPECT_EQ(first, "646x491+100+80");
  for (int run = 1; run <= 10; ++run) {
    SCOPED_TRACE(run);
    Exit();
    Start();
    EXPECT_EQ(Text(main->geometry()), first);
  }
  // One more round, so the profile read next is the one written back by a close; it must still
  // hold the four numbers first stored, with no drift.
  Exit();
  Start();
  const auto& ini = host->profile();
  EXPECT_EQ(ini.Read("Screen", "ScreenLeft"), "1500");
  EXPECT_EQ(ini.Read("Screen", "ScreenTop"), "1200");
  EXPECT_EQ(ini.Read("Screen", "ScreenWidth"), "9690");
  EXPECT_EQ(ini.Read("Screen", "ScreenHeight"), "7365");
}

// Each top (-675, 0 and -7000) must give a frame wholly inside the primary screen's available
// area, while left 1500 still becomes x 100.
TEST_F(RestartTest, AWindowWhoseTitleBarWasAboveTheScreenStartsInFullView) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* top : {"-675", "0", "-7000"}) {
    SCOPED_TRACE(top);
    // Written afresh on each pass, so one top's saved screen does not carry into the next.
    UseProfile(std::string("ScreenLeft=1500\nScreenTop=") + top + "\nScreenWidth=9690\nScreenHeight=7365\n");
    Start();
    EXPECT_TRUE(screen.contains(main->frameGeometry())) << Text(main->frameGeometry());
    EXPECT_EQ(main->geometry().left(), 100);  // the left was fine and stays
    Exit();
  }
}

// The file is made on a separate RecordingHost, so only the program's own host collects the one
// refusal message.
TEST_F(RestartTest, ACommandLineModelThatCannotStandIsNotOpened) {
  UseProfile("");
  testing::RecordingHost maker;
  testing::WriteFileBytes(home.File("STOCK.FIN"), testing::OverstockedModelFile(maker));
  Start(QString::fromStdString(home.File("STOCK.FIN")));
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, testing::kOverstockedMessage);
  // Start-up goes on with the new, empty model.
  EXPECT_EQ(model().ModelPath, "");
  EXPECT_EQ(model().ModelTitle, "Model1");
  EXPECT_EQ(main->windowTitle(), "Model1");
  EXPECT_TRUE(model().DataEntryMode);
  EXPECT_EQ(model().cells[kDays].Value, 365);
  EXPECT_EQ(model().cells[kNumberOfShares].Value, 1);
  EXPECT_EQ(model().cells[kRawMaterialsDays].Value, 0);
  EXPECT_TRUE(main->isVisible());
}

// PLAN.FIN is saved with revenue 1000 and fixed assets 500; DAMAGED.FIN holds only its first 40
// bytes.
TEST_F(RestartTest, TheFileMenuRefusesItLikeADamagedFile) {
  UseProfile("");
  testing::RecordingHost maker;
  const std::string plan = home.File("PLAN.FIN");
  const std::string stock = home.File("STOCK.FIN");
  const std::string damaged = home.File("DAMAGED.FIN");
  testing::WriteFileBytes(stock, testing::OverstockedModelFile(maker));
  Start();
  model().EnterValue(kRevenue, 1000);
  model().EnterValue(kFixedAssets, 500);
  host->chosenFiles = {plan};
  Choose("mnuFile", "mnuFileSaveAs");
  ASSERT_FALSE(model().ModelChanged);
  testing::WriteFileBytes(damaged, testing::ReadFileBytes(plan).substr(0, 40));

  const Model before = model();
  const QString caption = main->windowTitle();
  std::optional<Model> afterDamaged;
  // The damaged file goes first and its result is kept in afterDamaged; the overstocked file is
  // then held to the same undo, redo, memory and saved values.
  for (const std::string& path : {damaged, stock}) {
    SCOPED_TRACE(path);
    host->messages.clear();
    host->chosenFiles = {path};
    Choose("mnuFile", "mnuFileOpen");
    EXPECT_EQ(host->messages.size(), 1u);
    for (int cell = 1; cell <= kCellCount; ++cell) {
      EXPECT_EQ(model().cells[cell].Value, before.cells[cell].Value) << cell;
    }
    EXPECT_EQ(model().ModelPath, plan);
    EXPECT_EQ(model().ModelTitle, before.ModelTitle);
    EXPECT_EQ(main->windowTitle(), caption);
    EXPECT_EQ(model().DataEntryMode, before.DataEntryMode);
    EXPECT_EQ(model().ColourScheme, before.ColourScheme);
    EXPECT_FALSE(model().ModelChanged);
    if (!afterDamaged) {
      afterDamaged = model();
      continue;
    }
    // The open command's own undo point stands, as it does for a damaged file.
    EXPECT_EQ(host->messages[0].text, testing::kOverstockedMessage);
    EXPECT_EQ(model().UndoEnabled, afterDamaged->UndoEnabled);
    EXPECT_EQ(model().RedoEnabled, afterDamaged->RedoEnabled);
    EXPECT_EQ(model().MemoryLoaded, afterDamaged->MemoryLoaded);
    for (int cell = 1; cell <= kCellCount; ++cell) {
      EXPECT_EQ(model().cells[cell].SavedValue, afterDamaged->cells[cell].SavedValue) << cell;
    }
  }

  // A save writes the model's own file, never the one refused.
  const std::string refused = testing::ReadFileBytes(stock);
  // Changing fixed assets to 600 makes a change, so Save has something to write.
  model().EnterValue(kFixedAssets, 600);
  Choose("mnuFile", "mnuFileSave");
  EXPECT_EQ(testing::ReadFileBytes(stock), refused);
  // A fresh Model on its own RecordingHost reads PLAN.FIN back, showing the 600 went to the
  // model's own file.
  testing::RecordingHost reader;
  Model saved(reader);
  ASSERT_TRUE(OpenModel(saved, plan));
  EXPECT_EQ(saved.cells[kFixedAssets].Value, 600);
}

}  // namespace
}  // namespace keldray
