/*
 * Checks the scheme colour table and how the main window draws its boxes, button pictures, menus
 * and buttons under each scheme. A table of cases pins the colour NewColor returns for a scheme, a
 * tag and a kind letter, and a callback counts the calls it rejects. A fixture pairs a scripted
 * host with a main window built on it. Profile reads, scheme changes and resizes made through the
 * host therefore show in the window's palettes, menu checks and pictures. Pixel tests grab widgets
 * to images and use InkOf to find the colour that stands out most in an area.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>

#include "files/profile.h"
#include "scripted_host.h"
#include "ui/host/cell_box.h"
#include "ui/chart/main_window.h"
#include "ui/kit/colour_table.h"
#include "ui/kit/picture_button.h"
#include "ui/kit/twips.h"

namespace keldray {
namespace {

// Each case gives a scheme, a tag whose first letter picks the class of box, a kind letter, and
// the Rgb the table must return. An empty tag and a longer tag are included to show how the tag is
// read.
TEST(ColourTableTest, ClassesAndKinds) {
  struct Case {
    int scheme;
    const char* tag;
    char kind;
    Rgb colour;
  };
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
    // The values streamed after << print the scheme, tag and kind, so a failing row can be told
    // apart from the others.
    EXPECT_EQ(NewColor(c.scheme, c.tag, c.kind), c.colour) << c.scheme << c.tag << c.kind;
  }
  // NewColor takes an optional callback that it runs on input it rejects. Both calls below must
  // return 0 and each must run the callback once, so the counter ends at 2. Scheme 3 is one
  // rejected input and tag "Z" is the other.
  int invalid = 0;
  EXPECT_EQ(NewColor(3, "A", 'B', [&invalid] { ++invalid; }), 0u);
  EXPECT_EQ(NewColor(1, "Z", 'B', [&invalid] { ++invalid; }), 0u);
  EXPECT_EQ(invalid, 2);
}

// The host is declared before the window that is given it, so it is constructed first and
// destroyed last.
class SchemeTest : public ::testing::Test {
 protected:
  testing::ScriptedHost host;
  frmDuPont window{host};
};

// A stored "2" is kept. Empty, "7" and "x" are each replaced in the profile by "1", and the model
// gets scheme 1. The loop ends on "2", so the checks after it run under the scheme stored as "2",
// which they expect to be Traditional.
TEST_F(SchemeTest, ProfileSchemeAtStartUp) {
  for (const char* stored : {"", "7", "x", "2"}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(host.profile().Write("Defaults", "Color", stored));
    // Loading applies the profile's scheme without marking the model changed, as the check at the
    // end of the loop requires.
    host.LoadColourScheme();
    const bool valid = std::string_view(stored) == "2";
    EXPECT_EQ(host.profile().Read("Defaults", "Color"), valid ? "2" : "1");
    EXPECT_EQ(host.model().ColourScheme, valid ? 2 : 1);
    EXPECT_FALSE(host.model().ModelChanged);  // the start-up application changes nothing
  }
  // Under Traditional the headline boxes are black on yellow.
  const QPalette revenue = window.Box(22)->palette();
  EXPECT_EQ(revenue.color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_EQ(revenue.color(QPalette::Text), QColor(0, 0, 0));
  EXPECT_TRUE(window.Action("mnuOptionsColorsTraditional")->isChecked());

  // Setting the scheme through the host, unlike loading it at start-up, marks the model changed.
  // It also repaints box 22 in the default headline colour (255, 255, 128) and moves the menu
  // check to the Default item.
  host.SetScheme(kDefaultScheme);
  EXPECT_TRUE(host.model().ModelChanged);  // the model carries its scheme
  EXPECT_EQ(window.Box(22)->palette().color(QPalette::Base), QColor(255, 255, 128));
  EXPECT_TRUE(window.Action("mnuOptionsColorsDefault")->isChecked());
}

// Sizes are given in twips and divided by kTwipsPerPixel, and processEvents lets the resize
// handling run before the pictures are read. At 23000 by 15000 twips, button 0 shows the small
// keyboard and button 1 the big delta. At the wider, shorter 25000 by 10000 twips they swap.
TEST_F(SchemeTest, ButtonPicturesFollowTheWindowSize) {
  window.show();
  window.resize(23000 / kTwipsPerPixel, 15000 / kTwipsPerPixel);
  QApplication::processEvents();
  EXPECT_EQ(window.Button(0)->property("picture").toString(), "/keyboard-small.gif");
  EXPECT_EQ(window.Button(1)->property("picture").toString(), "/delta-big.gif");
  window.resize(25000 / kTwipsPerPixel, 10000 / kTwipsPerPixel);
  QApplication::processEvents();
  EXPECT_EQ(window.Button(0)->property("picture").toString(), "/keyboard-big.gif");
  EXPECT_EQ(window.Button(1)->property("picture").toString(), "/delta-small.gif");
}

// For both window sizes, grabs each visible picture button and compares the pixel just inside the
// picture's top-left corner with the one two pixels left of the picture. They must be equal.
TEST_F(SchemeTest, ButtonPicturesShowTheButtonAroundTheirShape) {
  window.show();
  host.model().EnterDataEntryMode();  // the keyboard in sight
  for (const QSize size : {QSize(23000, 15000), QSize(25000, 10000)}) {
    window.resize(size / kTwipsPerPixel);
    QApplication::processEvents();
    for (int b : {0, 1}) {
      auto* button = static_cast<PictureButton*>(window.Button(b));
      // A button hidden at one of the sizes is skipped rather than grabbed.
      if (!button->isVisible()) continue;
      const QImage shot = button->grab().toImage();
      const QRect picture = button->PictureRect();
      // The picture must start at least 3 pixels in, so that left minus 2 still lies on the
      // button.
      ASSERT_GE(picture.left(), 3);
      // The picture's corner is the button's own face, as just beside the picture: no square of grey.
      EXPECT_EQ(shot.pixelColor(picture.topLeft() + QPoint(1, 1)), shot.pixelColor(picture.left() - 2, picture.top() + 1))
          << button->property("picture").toString().toStdString();
    }
  }
}

// The colour in a picture of a control that stands out most from its background (the top-left pixel),
// and how many pixels stand out from it at all.
struct Ink {
  // The pixel farthest from the background by summed channel distance. It stays a default QColor
  // when every pixel equals the background.
  QColor colour;
  // Pixels whose summed channel distance from the background exceeds 120.
  int pixels = 0;
  double contrast = 1;  // with the background, 1 (none) to 21 (black on white)
};

// Relative luminance from 0 (black) to 1 (white). Each 0-to-1 channel is linearised: at or below
// 0.03928 it is divided by 12.92, otherwise it is offset by 0.055, scaled by 1.055 and raised to
// the power 2.4. The results are weighted 0.2126, 0.7152 and 0.0722 for red, green and blue.
double Luminance(QColor c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Takes the area's top-left pixel as the background and scans every pixel, right and bottom edges
// included. It counts the pixels more than 120 away by the sum of absolute channel differences (0
// to 765) and keeps the farthest one as the ink. Contrast is (lighter + 0.05) / (darker + 0.05),
// so black on white gives 1.05 / 0.05 = 21.
Ink InkOf(const QImage& image, const QRect& area) {
  const QColor background = image.pixelColor(area.topLeft());
  auto distance = [&background](QColor c) {
    return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
           std::abs(c.blue() - background.blue());
  };
  Ink ink;
  int farthest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (distance(c) > 120) ++ink.pixels;
      // The comparison is strict, so of several equally far pixels the first in row order is kept.
      if (distance(c) > farthest) farthest = distance(c), ink.colour = c;
    }
  }
  const double a = Luminance(ink.colour), b = Luminance(background);
  ink.contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  return ink;
}

// Runs under three schemes. Data entry mode disables Memory but not Edit. The disabled caption
// must have over 10 ink pixels, contrast of at least 2.5, and an ink colour that differs from
// Edit's. Button 0 gets the same checks between its enabled and disabled pictures and is
// re-enabled before the next scheme.
TEST_F(SchemeTest, DisabledMenusAndButtonsReadAsDisabled) {
  window.show();
  QApplication::processEvents();
  QMenuBar* bar = window.menuBar();
  for (int scheme : {kMonochrome, kDefaultScheme, kTraditional}) {
    SCOPED_TRACE(scheme);
    host.SetScheme(scheme);
    host.model().EnterDataEntryMode();  // "&Memory" disabled, "&Edit" not
    ASSERT_FALSE(window.Menu("mnuMemory")->menuAction()->isEnabled());
    // Lets the menu bar repaint after the scheme and mode change before it is grabbed.
    QApplication::processEvents();
    const QImage picture = bar->grab().toImage();
    const Ink memory = InkOf(picture, bar->actionGeometry(window.Menu("mnuMemory")->menuAction()));
    const Ink edit = InkOf(picture, bar->actionGeometry(window.Menu("mnuEdit")->menuAction()));
    EXPECT_GT(memory.pixels, 10);  // the caption can be seen
    EXPECT_GE(memory.contrast, 2.5);
    EXPECT_NE(memory.colour, edit.colour);  // and is greyed
    QPushButton* button = window.Button(0);
    ASSERT_TRUE(button->isVisible());
    // The 4-pixel inset keeps the area, and so the top-left pixel InkOf takes as background, away
    // from the button's edge.
    const Ink enabled = InkOf(button->grab().toImage(), button->rect().adjusted(4, 4, -4, -4));
    button->setEnabled(false);
    const Ink disabled = InkOf(button->grab().toImage(), button->rect().adjusted(4, 4, -4, -4));
    button->setEnabled(true);
    EXPECT_GT(disabled.pixels, 10);
    EXPECT_GE(disabled.contrast, 2.5);
    EXPECT_NE(disabled.colour, enabled.colour);
  }
  // A dialog's button, which no scheme colours.
  QPushButton plain(QStringLiteral("Remove"));
  // A plain QPushButton that is never shown, grabbed at 100 by 30 with the same inset and the same
  // three checks.
  plain.resize(100, 30);
  const Ink enabled = InkOf(plain.grab().toImage(), plain.rect().adjusted(4, 4, -4, -4));
  plain.setEnabled(false);
  const Ink disabled = InkOf(plain.grab().toImage(), plain.rect().adjusted(4, 4, -4, -4));
  EXPECT_GT(disabled.pixels, 10);
  EXPECT_GE(disabled.contrast, 2.5);
  EXPECT_NE(disabled.colour, enabled.colour);
}

}  // namespace
}  // namespace keldray
