/*
 * Tests the startup pieces: how a command line is classed, where the main window is placed from
 * the profile's [Screen] values and the screen's metrics, copying the samples on first run, and
 * finding the documents folder. ExitProgram is tested too, both for the window place it saves and
 * for how it answers the save question. Each test writes any profile it needs into its own
 * temporary folder.
 */
#include "files/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "files/profile.h"
#include "files/recent_files.h"
#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

TEST(CommandLineTest, WhatTheCommandLineOpens) {
  struct Case {
    const char* line;
    StartupFile file;
  };
  const Case cases[] = {
      {"", StartupFile::None},
      {"/home/ann/Models/Plan.FIN", StartupFile::Model},
      {"/home/ann/Models/plan.fin", StartupFile::Model},
      {"/home/ann/Models/plan.Fin", StartupFile::None},
      {"Plan.FIN", StartupFile::Model},
      {"/home/ann/accounts.TXT", StartupFile::Text},
      {"accounts.txt", StartupFile::Text},
      {"/P", StartupFile::None},
      {"/P.FIN", StartupFile::None},
      {"-p", StartupFile::None},
      {"notes.doc", StartupFile::None},
  };
  // Only an all-upper or all-lower ".FIN" or ".txt"/".TXT" extension is recognised. For example,
  // "plan.Fin" opens nothing, and neither do option-like words such as "/P".
  for (const auto& c : cases) EXPECT_EQ(ClassifyCommandLine(c.line), c.file) << c.line;
}

TEST(PlacementTest, SavedPlaceOrCentredPerAxis) {
  // One 1920 x 1080 screen at 15 twips a pixel.
  const ScreenMetrics screen{28800, 16200, 0, 0, 28800, 16200, 120, 0, {}};
  struct Case {
    const char* what;
    const char* ini;
    WindowPlace place;
  };
  // Each axis is checked on its own, and an axis that lies off screen is centred. With nothing
  // saved, left = (28800 - 9690) / 2 = 9555 and top = (16200 - 7365) / 2 = 4417.5, which rounds to
  // 4418. A left of -48000 becomes (28800 - 12000) / 2 = 8400 while the top of 1000 is kept. A
  // fractional left of 2000.4 comes back as 2000.
  const Case cases[] = {
      {"nothing saved", "", {9555, 4418, 9690, 7365}},
      {"saved",
       "[Screen]\nScreenTop=1000\nScreenLeft=2000\nScreenWidth=12000\nScreenHeight=8000\n",
       {2000, 1000, 12000, 8000}},
      {"left of every monitor",
       "[Screen]\nScreenTop=1000\nScreenLeft=-48000\nScreenWidth=12000\nScreenHeight=8000\n",
       {8400, 1000, 12000, 8000}},
      {"below the screen",
       "[Screen]\nScreenTop=15000\nScreenLeft=2000.4\nScreenWidth=12000\nScreenHeight=8000\n",
       {2000, 4100, 12000, 8000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    testing::WriteFileBytes(dir.File("KELDRAY.INI"), c.ini);
    const WindowPlace p = PlaceMainWindow(Profile(dir.File("KELDRAY.INI")), screen);
    EXPECT_EQ(p.left, c.place.left);
    EXPECT_EQ(p.top, c.place.top);
    EXPECT_EQ(p.width, c.place.width);
    EXPECT_EQ(p.height, c.place.height);
  }
}

TEST(PlacementTest, ATitleBarNotWhollyOnAMonitorComesBackOnIt) {
  // Two 1920 x 1080 monitors side by side at 15 twips a pixel; the title bar is 30 pixels.
  ScreenMetrics screen{28800, 16200, 0, 0, 57600, 16200, 120, 450, {{0, 0, 28800, 16200}, {28800, 0, 28800, 16200}}};
  struct Case {
    const char* what;
    long left, top, width, height;
    WindowPlace place;
  };
  // The title bar is 450 twips above the window's top, so a top below 450 on this monitor is
  // re-centred. A window across both monitors goes to the one holding most of it. For example,
  // 25000 to 37000 is mostly on the second, so left = 28800 + (28800 - 12000) / 2 = 37200. A
  // window too tall or too wide to fit is pinned to the monitor's top or left edge instead.
  const Case cases[] = {
      {"title bar above the top", 1500, -675, 9690, 7365, {1500, 4418, 9690, 7365}},
      {"title bar cut by the top", 1500, 200, 9690, 7365, {1500, 4418, 9690, 7365}},
      {"title bar just on", 1500, 450, 9690, 7365, {1500, 450, 9690, 7365}},
      {"wholly on the second monitor", 30000, 1000, 9690, 7365, {30000, 1000, 9690, 7365}},
      {"across the two monitors, mostly on the second", 25000, 1000, 12000, 7365, {37200, 1000, 12000, 7365}},
      {"across the two monitors, mostly on the first", 20000, 1000, 12000, 7365, {8400, 1000, 12000, 7365}},
      {"taller than the monitor", 1500, -675, 9690, 20000, {1500, 450, 9690, 20000}},
      {"wider than the monitor", -600, 1000, 30000, 7365, {0, 1000, 30000, 7365}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    testing::WriteFileBytes(dir.File("KELDRAY.INI"), "[Screen]\nScreenLeft=" + std::to_string(c.left) +
                                                         "\nScreenTop=" + std::to_string(c.top) +
                                                         "\nScreenWidth=" + std::to_string(c.width) +
                                                         "\nScreenHeight=" + std::to_string(c.height) + "\n");
    const WindowPlace p = PlaceMainWindow(Profile(dir.File("KELDRAY.INI")), screen);
    EXPECT_EQ(p.left, c.place.left);
    EXPECT_EQ(p.top, c.place.top);
    EXPECT_EQ(p.width, c.place.width);
    EXPECT_EQ(p.height, c.place.height);
  }
}

TEST(PlacementTest, TheDefaultSizeFitsTheUsableAreaAtAnyScale) {
  // Logical pixels at 15 twips each: a screen's pixels divided by its scale factor, less a panel.
  struct Case {
    const char* what;
    long width, height, panel;  // logical pixels
    bool shrunk;
  };
  const Case cases[] = {
      {"1600 x 1200 at 1x", 1600, 1200, 32, false},
      {"1024 x 768 at 1x", 1024, 768, 32, false},
      {"1024 x 768 at 1.5x", 683, 512, 32, true},
      {"1600 x 1200 at 2.5x", 640, 480, 40, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every size is turned into twips at 15 a logical pixel.
    const long w = c.width * 15, h = c.height * 15, panel = c.panel * 15;
    // A panel across the top; the frame 2 pixels a side, the title bar 30 pixels.
    const ScreenMetrics screen{w, h, 0, 0, w, h, 60, 450, {{0, panel, w, h - panel}}};
    testing::TempDir dir;
    const WindowPlace p = PlaceMainWindow(Profile(dir.File("KELDRAY.INI")), screen);
    EXPECT_GE(p.left, 0);
    EXPECT_LE(p.left + p.width + 60, w);
    // The top is the client top, with the title bar's 450 twips above it.
    EXPECT_GE(p.top - 450, panel) << "the title bar is below the panel";
    EXPECT_LE(p.top + p.height + 60, h) << "the bottom panels are on the screen";
    // Only the smaller usable areas need a shrunk default. There, the width is cut together with
    // the height, so the ratio check below still holds.
    EXPECT_EQ(p.width < kDefaultWindowWidth, c.shrunk);
    // The chart keeps its proportions.
    EXPECT_NEAR(double(p.width) / p.height, double(kDefaultWindowWidth) / kDefaultWindowHeight, 0.01);
    EXPECT_FALSE(p.maximized);
  }
}

TEST(PlacementTest, AWindowMaximisedAtExitComesBackMaximised) {
  for (const bool maximized : {true, false}) {
    SCOPED_TRACE(maximized ? "maximised" : "not maximised");
    testing::TempDir dir;
    Profile profile(dir.File("KELDRAY.INI"));
    testing::RecordingHost host;
    Model model(host);
    RecentFiles recent;
    // ExitProgram saves the window's restore place along with the maximised flag, and
    // PlaceMainWindow reads both back.
    ASSERT_TRUE(ExitProgram(model, recent, profile, {2000, 1000, 12000, 8000, maximized}));
    const ScreenMetrics screen{28800, 16200, 0, 0, 28800, 16200, 120, 0, {}};
    const WindowPlace p = PlaceMainWindow(Profile(dir.File("KELDRAY.INI")), screen);
    EXPECT_EQ(p.maximized, maximized);
    EXPECT_EQ(p.left, 2000);  // the place it is restored to
    EXPECT_EQ(p.width, 12000);
  }
}

// SetUp puts a placeholder file for each name in kSampleFiles in the program folder, so copies can
// be recognised by their "sample" contents.
class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(program);
    for (std::string_view name : kSampleFiles) testing::WriteFileBytes(program + "/" + std::string(name), "sample");
  }
  testing::TempDir dir;
  // dir is declared first, so it is built before these members call dir.File.
  std::string program = dir.File("program");
  std::string models = dir.File("home/Documents/Keldray/Models");
  testing::RecordingHost host;
};

TEST_F(FirstRunTest, CopiesTheSamplesOnceAndMakesTheDemoRecent) {
  Profile profile(dir.File("KELDRAY.INI"));
  ASSERT_TRUE(CopySamplesOnFirstRun(profile, host, program, models));
  for (std::string_view name : kSampleFiles) {
    EXPECT_TRUE(std::filesystem::exists(models + "/" + std::string(name))) << name;
  }
  EXPECT_EQ(profile.Read("Defaults", "UserDocsCopied"), "Y");
  EXPECT_EQ(profile.Read("Defaults", "RecentFile1"), models + "/DEMO1.FIN");
  RecentFiles recent;
  recent.Load(profile);
  EXPECT_EQ(recent.Caption(1), "&1 " + models + "/DEMO1.FIN");

  testing::WriteFileBytes(models + "/DEMO1.FIN", "changed by the person");
  // The profile now records "Y", so nothing is copied and the person's changed file is kept.
  EXPECT_FALSE(CopySamplesOnFirstRun(profile, host, program, models));
  EXPECT_EQ(testing::ReadFileBytes(models + "/DEMO1.FIN"), "changed by the person");

  // Any value other than "Y" counts as not yet copied, so the samples are copied again and
  // overwrite the changed file.
  ASSERT_TRUE(profile.Write("Defaults", "UserDocsCopied", "y"));  // only "Y" counts
  EXPECT_TRUE(CopySamplesOnFirstRun(profile, host, program, models));
  EXPECT_EQ(testing::ReadFileBytes(models + "/DEMO1.FIN"), "sample");
  EXPECT_TRUE(host.messages.empty());
}

TEST(DocumentsFolderTest, FollowsTheEnvironmentAndUserDirs) {
  testing::TempDir dir;
  const char* names[] = {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "HOME"};
  std::string saved[3];
  bool had[3];
  // The environment is saved first so it can be restored at the end, since these variables are
  // global to the test process.
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
  }
  ::setenv("HOME", dir.Path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_DOCUMENTS_DIR");
  // With no XDG variables and no user-dirs file, the folder falls back to
  // HOME/Documents/Keldray/Models.
  EXPECT_EQ(UserModelsFolder(), dir.Path().string() + "/Documents/Keldray/Models");
  std::filesystem::create_directories(dir.Path() / ".config");
  // The user-dirs file is read from $XDG_CONFIG_HOME or ~/.config, and $HOME in its value is
  // expanded.
  testing::WriteFileBytes(dir.File(".config/user-dirs.dirs"), "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(DocumentsFolder(), dir.Path().string() + "/Papers");
  ::setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
  EXPECT_EQ(DocumentsFolder(), "/srv/docs");
  // Each variable is restored, or removed if it was unset before.
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      ::setenv(names[i], saved[i].c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

TEST(ExitProgramTest, CancelKeepsRunningNoEndsWithoutSavingTheModel) {
  testing::TempDir dir;
  testing::RecordingHost host;
  Model model(host);
  Profile profile(dir.File("KELDRAY.INI"));
  RecentFiles recent;
  recent.Add("/models/A.FIN");
  model.ModelChanged = true;
  model.ModelPath = dir.File("MODEL.FIN");

  // Cancel on the save question keeps the program running, and no profile is written.
  host.answers = {Answer::Cancel};
  EXPECT_FALSE(ExitProgram(model, recent, profile, {1, 2, 3, 4}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("KELDRAY.INI")));

  host.answers = {Answer::No};
  EXPECT_TRUE(ExitProgram(model, recent, profile, {100, 200, 9690, 7365}));
  // With No, the model is not saved, but the recent files and window place are still written to
  // the profile.
  EXPECT_FALSE(std::filesystem::exists(dir.File("MODEL.FIN")));
  EXPECT_EQ(profile.Read("Defaults", "RecentFile1"), "/models/A.FIN");
  EXPECT_EQ(profile.Read("Screen", "ScreenLeft"), "100");
  EXPECT_EQ(profile.Read("Screen", "ScreenTop"), "200");
  EXPECT_EQ(profile.Read("Screen", "ScreenWidth"), "9690");
  EXPECT_EQ(profile.Read("Screen", "ScreenHeight"), "7365");
}

}  // namespace
}  // namespace keldray
