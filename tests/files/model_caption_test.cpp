/*
 * Tests how a model's file name and window caption are derived. ProposeFileName offers a save name
 * from the title. ShortenPath fits a folder and file name into a width. UpdateModelCaption builds
 * the caption from the title and path and hands it to the host. ApplyDescription sets the title
 * and notes, and LocateFile checks that a path exists.
 */
#include <gtest/gtest.h>

#include "files/model_document.h"
#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

TEST(ProposeFileNameTest, FirstEightWordCharacters) {
  EXPECT_EQ(ProposeFileName("Model1"), "Model1");
  // Only word characters count, up to eight of them, so this gives "Plan2005". A title with none
  // falls back to "Model1".
  EXPECT_EQ(ProposeFileName("Plan 2005-06 (rev B)"), "Plan2005");
  EXPECT_EQ(ProposeFileName("-- (!) --"), "Model1");
  EXPECT_EQ(ProposeFileName("my_plan"), "my_plan");
  EXPECT_EQ(ProposeFileName(""), "Model1");
}

struct ShortenCase {
  const char* folder;
  const char* name;
  int width;
  const char* shortened;
};

TEST(ShortenPathTest, InnerLevelsGiveWayFirst) {
  // At width 29 the whole path is too long, so the middle folders become "..." and the first and
  // last stay. At 20 only ".../" and the name remain. At 10 even that does not fit and the result
  // is empty, as it is when there is no name.
  const ShortenCase cases[] = {
      {"/data/", "DEMO1.FIN", 29, " - /data/DEMO1.FIN"},
      {"/home/user/models/2026/budget/", "DEMO1.FIN", 29, " - /home/.../budget/DEMO1.FIN"},
      {"/home/user/models/2026/budget/", "DEMO1.FIN", 20, " - .../DEMO1.FIN"},
      {"/home/user/models/2026/budget/", "DEMO1.FIN", 10, ""},
      {"/data/", "", 29, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(ShortenPath(" - ", c.folder, c.name, c.width), c.shortened);
  }
}

struct CaptionCase {
  const char* title;
  const char* path;
  const char* caption;
  const char* titleAfter;
};

TEST(UpdateModelCaptionTest, TitleAndPath) {
  // When the title is empty, "Model1", or the file name in any case, the caption is just the path,
  // and the title becomes the file name; a title that already matches keeps its own case.
  // Otherwise the caption is the title, " - " and the path. With the long title the path is left
  // out.
  const CaptionCase cases[] = {
      {"Model1", "/data/DEMO1.FIN", "/data/DEMO1.FIN", "DEMO1.FIN"},
      {"", "/data/DEMO1.FIN", "/data/DEMO1.FIN", "DEMO1.FIN"},
      {"Budget", "/data/DEMO1.FIN", "Budget - /data/DEMO1.FIN", "Budget"},
      {"demo1.fin", "/data/DEMO1.FIN", "/data/DEMO1.FIN", "demo1.fin"},
      {"Budget", "", "Budget", "Budget"},
      {"Budget for the next year", "/home/user/models/2026/DEMO1.FIN", "Budget for the next year",
       "Budget for the next year"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    testing::RecordingHost host;
    Model model(host);
    model.ModelTitle = c.title;
    model.ModelPath = c.path;
    UpdateModelCaption(model);
    EXPECT_EQ(model.ModelCaption, c.caption);
    EXPECT_EQ(host.caption, c.caption);
    EXPECT_EQ(model.ModelTitle, c.titleAfter);
  }
}

TEST(DescriptionTest, ANewTitleTakesTheFileNameAway) {
  testing::RecordingHost host;
  Model model(host);
  model.ModelTitle = "Budget";
  model.ModelPath = "/data/DEMO1.FIN";
  // Keeping the same title keeps the path but still marks the model changed. A new title clears
  // the path, so the next save has no file to write to.
  ApplyDescription(model, "Budget", "New notes");
  EXPECT_EQ(model.ModelPath, "/data/DEMO1.FIN");
  EXPECT_EQ(model.ModelNotes, "New notes");
  EXPECT_TRUE(model.ModelChanged);
  ApplyDescription(model, "Budget 2", "New notes");
  EXPECT_EQ(model.ModelPath, "");
  EXPECT_EQ(host.caption, "Budget 2");
}

TEST(LocateFileTest, ReportsAMissingFile) {
  testing::RecordingHost host;
  // "/" exists. The empty path fails without any message. A missing file, with true passed, fails
  // with an error naming it.
  EXPECT_TRUE(LocateFile(host, "/", true));
  EXPECT_FALSE(LocateFile(host, "", false));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(LocateFile(host, "/no/such/file.FIN", true));
  EXPECT_EQ(host.LastText(), "Cannot locate file /no/such/file.FIN");
  EXPECT_EQ(host.messages.back().icon, MessageIcon::Error);
  EXPECT_EQ(host.messages.back().title, "Keldray");
}

}  // namespace
}  // namespace keldray
