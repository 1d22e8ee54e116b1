/*
 * Checks the colour scheme end to end: the table that maps a scheme, a panel tag and a colour kind
 * to an RGB value; the Color entry of the profile, read at start-up with anything other than a
 * known scheme replaced by 1; and what the window shows under a scheme. Each window test builds
 * its own host and main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "files/profile.h"
#include "scripted_host.h"
#include "ui/cell_box.h"
#include "ui/main_window.h"
#include "ui/reports/colour_table.h"
#include "ui/twips.h"

namespace keldray {
namespace {

TEST(ColourTableTest, ClassesAndKinds) {
  struct Case {
    int scheme;
    const char* tag;
    char kind;
    Rgb colour;
  };
  // Each row is a scheme, a tag, a kind letter and the expected colour.
  const Case cases[] = {
      {kDefaultScheme, "A", 'E', 0xFFFF80},                                           // headline boxes: light yellow
      {kTraditional, "A", 'E', 0xFFFF00},                                             // yellow
      {kTraditional, "A", 'T', 0x000000},      {kDefaultScheme, "D", 'B', 0xD0E8F0},  // factor panels: pale blue
      {kTraditional, "G", 'B', 0x00FFFF},      {kDefaultScheme, "I", 'E', 0xFFFFFF},  // the Accounts view: black on
                                                                                      // white
      {kDefaultScheme, "I", 'T', 0x000000},    {kMonochrome, "L", 'B', 0x000000},    {kMonochrome, "N", 'E', 0x000000},
      {kDefaultScheme, "", 'F', 0x0000FF},      // no tag counts as "P"
      {kDefaultScheme, "Dtag", 'B', 0xD0E8F0},  // only the first letter counts
      {kDefaultScheme, "A", 'X', 0x000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewColor(c.scheme, c.tag, c.kind), c.colour) << c.scheme << c.tag << c.kind;
  }
  int invalid = 0;
  // An unknown scheme or tag calls the supplied callback and gives 0, so the count is two after
  // two bad calls.
  EXPECT_EQ(NewColor(3, "A", 'B', [&invalid] { ++invalid; }), 0u);
  EXPECT_EQ(NewColor(1, "Z", 'B', [&invalid] { ++invalid; }), 0u);
  EXPECT_EQ(invalid, 2);
}

class SchemeTest : public ::testing::Test {
 protected:
  testing::ScriptedHost host;
  frmDuPont window{host};
};

TEST_F(SchemeTest, ProfileSchemeAtStartUp) {
  for (const char* stored : {"", "7", "x", "2"}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(host.profile().Write("Defaults", "Color", stored));
    host.LoadColourScheme();
    const bool valid = std::string_view(stored) == "2";
    // Invalid stored values, the empty one included, are rewritten as 1 in the profile, while 2 is
    // kept.
    EXPECT_EQ(host.profile().Read("Defaults", "Color"), valid ? "2" : "1");
    EXPECT_EQ(host.model().ColourScheme, valid ? 2 : 1);
    EXPECT_FALSE(host.model().ModelChanged);  // the start-up application changes nothing
  }
  // Under Traditional the headline boxes are black on yellow.
  const QPalette revenue = window.Box(22)->palette();
  EXPECT_EQ(revenue.color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_EQ(revenue.color(QPalette::Text), QColor(0, 0, 0));
  EXPECT_TRUE(window.Action("mnuOptionsColorsTraditional")->isChecked());

  // Changing the scheme afterwards marks the model changed, unlike the start-up load.
  host.SetScheme(kDefaultScheme);
  EXPECT_TRUE(host.model().ModelChanged);  // the model carries its scheme
  EXPECT_EQ(window.Box(22)->palette().color(QPalette::Base), QColor(255, 255, 128));
  EXPECT_TRUE(window.Action("mnuOptionsColorsDefault")->isChecked());
}

TEST_F(SchemeTest, ButtonPicturesFollowTheWindowSize) {
  window.show();
  // Sizes are given in twips and divided by kTwipsPerPixel; 23000 by 15000 twips gives the small
  // keyboard with the big delta picture, and 25000 by 10000 gives the reverse.
  window.resize(23000 / kTwipsPerPixel, 15000 / kTwipsPerPixel);
  QApplication::processEvents();
  EXPECT_EQ(window.Button(0)->property("picture").toString(), "/keyboard-small.gif");
  EXPECT_EQ(window.Button(1)->property("picture").toString(), "/delta-big.gif");
  window.resize(25000 / kTwipsPerPixel, 10000 / kTwipsPerPixel);
  QApplication::processEvents();
  EXPECT_EQ(window.Button(0)->property("picture").toString(), "/keyboard-big.gif");
  EXPECT_EQ(window.Button(1)->property("picture").toString(), "/delta-small.gif");
}

}  // namespace
}  // namespace keldray
