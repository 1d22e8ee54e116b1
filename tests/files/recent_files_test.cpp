/*
 * Tests RecentFiles as it loads its list from a profile's [Defaults] RecentFile keys, takes new
 * paths at the front, and writes every entry back through a Profile. Each test gets its own
 * temporary folder, which the fixture creates and later removes. ProfileWith writes KELDRAY.INI
 * there and returns a Profile on it, and Contents reads the same file back byte for byte. ListOf
 * and ExpectMenuMatchesPaths read entries 1 to Count() and check that each caption and visibility
 * flag agrees with its path. Save sends any warnings to the RecordingHost, whose messages the
 * tests then count.
 */
#include "files/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/recording_host.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

using Paths = std::vector<std::string>;

class RecentFilesTest : public ::testing::Test {
 protected:
  RecentFilesTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random number makes the folder unique, so repeated or parallel runs of the same test
    // never share one.
    folder = fs::temp_directory_path() /
             ("keldray-" + std::string(test->name()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
  }
  ~RecentFilesTest() override {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(folder, ec);
  }

  // A profile whose [Defaults] holds the given RecentFile values, numbered from 1.
  Profile ProfileWith(const Paths& paths) {
    // The unrelated Color key lets the Save test show that writing the recent files keeps the
    // other keys in the section.
    std::string text = "[Defaults]\r\nColor=1\r\n";
    for (std::size_t i = 0; i < paths.size(); ++i)
      text += "RecentFile" + std::to_string(i + 1) + "=" + paths[i] + "\r\n";
    // Binary mode writes the CRLF endings unchanged. The temporary stream is closed at the end of
    // this statement, before the Profile reads the file.
    std::ofstream(folder / "KELDRAY.INI", std::ios::binary) << text;
    return Profile((folder / "KELDRAY.INI").string());
  }
  std::string Contents() const {
    std::ifstream in(folder / "KELDRAY.INI", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static Paths ListOf(const RecentFiles& recent) {
    Paths paths;
    for (int i = 1; i <= recent.Count(); ++i) paths.push_back(recent.Path(i));
    return paths;
  }
  // Empty entries are hidden with no caption; a caption shows its path from the fourth character on.
  static void ExpectMenuMatchesPaths(const RecentFiles& recent) {
    for (int i = 1; i <= recent.Count(); ++i) {
      SCOPED_TRACE(i);
      const std::string path = recent.Path(i);
      EXPECT_EQ(recent.Visible(i), !path.empty());
      EXPECT_EQ(recent.Caption(i).empty(), path.empty());
      if (!path.empty()) {
        // substr(3) drops the "&N " prefix, so "&1 /a" gives "/a". This works because Load never
        // gives more than nine entries.
        EXPECT_EQ(recent.Caption(i).substr(3), path);
      }
    }
    // The separator shows exactly when the first entry does.
    EXPECT_EQ(recent.SeparatorVisible(), recent.Visible(1));
  }

  fs::path folder;
  testing::RecordingHost host;
};

TEST_F(RecentFilesTest, EmptyProfileGivesFourHiddenEntriesUntilTheFirstFile) {
  RecentFiles recent;
  // The profile file is never written, yet Load still gives four hidden entries.
  recent.Load(Profile((folder / "KELDRAY.INI").string()));
  EXPECT_EQ(recent.Count(), 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FALSE(recent.Visible(i));
    EXPECT_EQ(recent.Caption(i), "");
  }
  EXPECT_FALSE(recent.SeparatorVisible());

  recent.Add("/home/ann/Models/Plan.mdl");
  EXPECT_EQ(recent.Count(), 4);
  EXPECT_TRUE(recent.Visible(1));
  EXPECT_EQ(recent.Caption(1), "&1 /home/ann/Models/Plan.mdl");
  EXPECT_TRUE(recent.SeparatorVisible());
  EXPECT_FALSE(recent.Visible(2));
}

// Entries 1 to 4 are always kept, gaps included. Past four, entries are kept up to the first empty
// one, with nine at most. For example, /1 to /5, "", /7 gives five entries.
TEST_F(RecentFilesTest, LoadKeepsFourEntriesAndAsManyMoreAsAreFilled) {
  struct Case {
    const char* name;
    Paths stored;
    Paths entries;
  } cases[] = {
      {"gaps among the first four stay as hidden entries", {"/a", "", "/c"}, {"/a", "", "/c", ""}},
      {"a fifth file after four empty entries", {"", "", "", "", "/e"}, {"", "", "", "", "/e"}},
      {"seven files", {"/1", "/2", "/3", "/4", "/5", "/6", "/7"}, {"/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
      {"the first empty one past four ends the list",
       {"/1", "/2", "/3", "/4", "/5", "", "/7"},
       {"/1", "/2", "/3", "/4", "/5"}},
      {"nine at most",
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"},
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecentFiles recent;
    recent.Load(ProfileWith(c.stored));
    EXPECT_EQ(ListOf(recent), c.entries);
    ExpectMenuMatchesPaths(recent);
    // Indexes outside 1 to Count() give an empty path and a hidden entry rather than failing.
    EXPECT_EQ(recent.Path(0), "");
    EXPECT_EQ(recent.Path(recent.Count() + 1), "");
    EXPECT_FALSE(recent.Visible(recent.Count() + 1));
  }
}

TEST_F(RecentFilesTest, AddingPushesTheLastFileOutWithoutGrowing) {
  RecentFiles recent;
  recent.Load(ProfileWith({"/1", "/2", "/3", "/4", "/5", "/6", "/7"}));
  recent.Add("/8");
  // A full list of seven takes /8 at the front and drops /7, so the count stays seven and each old
  // entry moves down one.
  EXPECT_EQ(ListOf(recent), (Paths{"/8", "/1", "/2", "/3", "/4", "/5", "/6"}));
  EXPECT_EQ(recent.Caption(7), "&7 /6");
  ExpectMenuMatchesPaths(recent);
}

TEST_F(RecentFilesTest, AFileAlreadyListedInAnyCaseChangesNothing) {
  RecentFiles recent;
  recent.Load(ProfileWith({"/home/ann/Plan.mdl", "/home/ann/Budget.MDL"}));
  // The match ignores case, and a listed path is not moved to the front. An empty path is ignored
  // too. Padding keeps the list at four.
  for (const char* path : {"/HOME/ANN/budget.mdl", "/home/ann/Plan.mdl", ""}) {
    SCOPED_TRACE(path);
    recent.Add(path);
    EXPECT_EQ(ListOf(recent), (Paths{"/home/ann/Plan.mdl", "/home/ann/Budget.MDL", "", ""}));
  }
}

TEST_F(RecentFilesTest, SaveWritesEveryEntryIncludingTheEmptyOnes) {
  Profile profile = ProfileWith({"/a", "/b"});
  RecentFiles recent;
  recent.Load(profile);
  recent.Add("/c");
  recent.Save(profile, host);
  EXPECT_TRUE(host.messages.empty());
  // All four keys are written in order, the empty RecentFile4 among them, after the untouched
  // Color line.
  EXPECT_EQ(Contents(),
            "[Defaults]\r\nColor=1\r\nRecentFile1=/c\r\nRecentFile2=/a\r\nRecentFile3=/b\r\nRecentFile4=\r\n");

  RecentFiles reloaded;
  reloaded.Load(profile);
  EXPECT_EQ(ListOf(reloaded), ListOf(recent));
}

TEST_F(RecentFilesTest, SaveToAnUnwritableProfileWarnsForEachEntry) {
  // An ordinary file named "file" stands where a directory is needed, so the INI under it cannot
  // be created.
  std::ofstream(folder / "file", std::ios::binary) << "";
  Profile profile((folder / "file" / "KELDRAY.INI").string());
  RecentFiles recent;
  recent.Add("/a");
  recent.Save(profile, host);
  // Save warns once for each of the four entries it fails to write.
  EXPECT_EQ(host.messages.size(), 4u);
  EXPECT_EQ(host.LastText(),
            "Error writing to KELDRAY.INI. Please check that the file exists and is writeable. You can continue but "
            "your profile change is not recorded");
  // A failed save leaves the in-memory list as it was.
  EXPECT_EQ(ListOf(recent), (Paths{"/a", "", "", ""}));
}

}  // namespace
}  // namespace keldray
