// Help as a person meets it: F1 and the Help buttons open the right page beside their window, and
// the viewer finds and follows pages.
#include "ui/help/help_viewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "files/places.h"
#include "help_fixture.h"
#include "model/help_topics.h"
#include "services/desktop_open.h"
#include "ui/help/help_routes.h"
#include "ui/dialogs/owner_dialog.h"
#include "ui/host/cell_box.h"
#include "ui/dialogs/description_dialog.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/insight/bridge_window.h"
#include "ui/insight/sensitivity_window.h"
#include "ui/chart/main_window.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"
#include "ui/views/time_period_window.h"
#include "ui/views/view_windows.h"
#include "ui/targeting/target_window.h"
#include "made_up_target_list.h"
#include "solver/target_solver.h"

namespace keldray {
namespace {

TEST_F(HelpTest, F1InABoxOpensItsCellsTopicBesideItsWindow) {
  const struct {
    const char* box;
    int topic;
  } cases[] = {{"txtFA_22", 15}, {"txtFA_24", 12}, {"txtFA_120", 68}, {"txtFA_50", 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = window.findChild<CellBox*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    // Focus is given with the Tab reason, and Settle lets it land, so F1 reaches the box just as
    // it would from the keyboard.
    box->setFocus(Qt::TabFocusReason);
    Settle();
    QTest::keyClick(box, Qt::Key_F1);
    ASSERT_NE(help(), nullptr);
    EXPECT_TRUE(help()->isVisible());
    EXPECT_EQ(help()->CurrentTopic(), c.topic);
    EXPECT_EQ(help()->parentWidget(), &window) << "the calling window owns the help";
    EXPECT_EQ(window.focusWidget(), box) << "the chart keeps its place";
  }
  EXPECT_EQ(help()->Page()->documentTitle(), QStringLiteral("Net Debt Opening"));
}

TEST_F(HelpTest, EachWindowsHelpButtonOpensItsTopicAndTheDialogStays) {
  // The view windows are built on first use, after the help service started.
  window.Windows().Get<frmAccounts>();
  window.Windows().Get<frmCritical>();
  window.Windows().Get<frmTimePeriod>();
  // The two Options actions bring up their dialogs, so frmOwner can be checked afterwards to show
  // it stayed open through its Help button.
  window.Action(QStringLiteral("mnuOptionsTitle"))->trigger();
  window.Action(QStringLiteral("mnuOptionsOwner"))->trigger();
  Settle();
  const struct {
    const char* button;
    int topic;
  } cases[] = {{"cmdFB_2", help::kAccounts},    {"cmdFC_2", help::kCriticalKeldrays}, {"cmdFG_2", help::kFunding},
               {"cmdFTP_2", help::kTimePeriod}, {"cmdHelp", help::kDescription},      {"cmdOwner_2", help::kOwner}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Find searches every widget in the application, because these buttons live in windows other
    // than the main one.
    auto* button = Find<QPushButton>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_NE(help(), nullptr);
    EXPECT_EQ(help()->CurrentTopic(), c.topic);
    // The help is given to whichever window asked, here the button's own top-level window.
    EXPECT_EQ(help()->parentWidget(), button->window());
    EXPECT_TRUE(help()->isVisible());
  }
  EXPECT_TRUE(Find(QStringLiteral("frmOwner"))->isVisible()) << "Help leaves the dialog up";
}

// A unit chosen in Time Period is a choice, not a call for help: the help stays shut, the dialog
// keeps the keyboard and takes the unit. F1 on the same button still opens the topic.
TEST_F(HelpTest, ClickingAnOptionButtonWithATopicOpensNoHelp) {
  auto* period = &window.Windows().Get<frmTimePeriod>();
  window.Action(QStringLiteral("mnuOptionsPeriod"))->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowActive(period));
  Settle();
  QRadioButton* months = period->Unit(2);
  // The unit carries a help topic, so the test shows the click is passed over in spite of it, not
  // for lack of a topic.
  ASSERT_TRUE(months->property("helpTopic").isValid());
  QTest::mouseClick(months, Qt::LeftButton);
  Settle();
  // A viewer that was never created counts as shut too.
  EXPECT_TRUE(help() == nullptr || !help()->isVisible()) << "a click on a unit opened the help";
  EXPECT_TRUE(months->isChecked());
  EXPECT_EQ(QApplication::activeWindow(), period);

  QTest::keyClick(months, Qt::Key_F1);
  ASSERT_NE(help(), nullptr);
  EXPECT_TRUE(help()->isVisible());
  EXPECT_EQ(help()->CurrentTopic(), help::kTimePeriod);
  // The help is put away and the dialog dismissed with its Cancel button before the test ends.
  help()->hide();
  QTest::mouseClick(period->Button(1), Qt::LeftButton);  // "&Cancel"
  Settle();
}

TEST_F(HelpTest, AButtonMarkedLaterAndF1WithoutATopicAreServedToo) {
  QWidget other;
  // This button is made after the service started, in a window the fixture never built, and its
  // topic is set after construction; its click still opens that topic.
  auto* button = new QPushButton(QStringLiteral("&Help"), &other);
  button->setProperty("helpTopic", help::kAdvisor);
  button->click();
  ASSERT_NE(help(), nullptr);
  EXPECT_EQ(help()->CurrentTopic(), help::kAdvisor);

  QLineEdit plain(&other);
  other.show();
  plain.setFocus();
  Settle();
  // A box with no helpTopic of its own falls back to the contents page.
  QTest::keyClick(&plain, Qt::Key_F1);
  EXPECT_EQ(help()->CurrentTopic(), kContentsTopic);
}

TEST_F(HelpTest, F1AnywhereInTheBridgeOrSensitivityWindowOpensItsPage) {
  frmBridge bridge(host, &window);
  frmSensitivity sensitivity(host, &window);
  const std::pair<QWidget*, int> cases[] = {{&bridge, help::kBridge}, {&sensitivity, help::kSensitivity}};
  for (const auto& [insight, topic] : cases) {
    SCOPED_TRACE(insight->objectName().toStdString());
    insight->show();
    auto* chooser = insight->findChild<QWidget*>(QStringLiteral("cboResult"));
    ASSERT_NE(chooser, nullptr);
    // The insight window is made active so that the F1 key event goes to it rather than to the
    // main window.
    chooser->activateWindow();
    chooser->setFocus(Qt::TabFocusReason);
    Settle();
    QTest::keyClick(chooser, Qt::Key_F1);
    ASSERT_NE(help(), nullptr);
    EXPECT_EQ(help()->CurrentTopic(), topic);
    // Each insight window owns its help, not the main window it was created on.
    EXPECT_EQ(help()->parentWidget(), insight);
  }
}

// The Target window's boxes show inputs, but F1 there is a question about the window: what the
// score, the gauge and the partial mark mean. Each of those also explains itself under the pointer.
TEST_F(HelpTest, F1InTheTargetWindowOpensTheTargetsPageAndItsMarksExplainThemselves) {
  CreateTargetWindow(host, window);
  auto* target = &window.Windows().Get<frmTarget>();
  // The made-up list shows the target window, which must be visible before its boxes are looked
  // at.
  testing::ShowMadeUpTargetList(host, 3);
  Settle();
  ASSERT_TRUE(target->isVisible());
  auto* changeSoFar = target->findChild<CellBox*>(QStringLiteral("txtCSF_0"));
  ASSERT_NE(changeSoFar, nullptr);
  target->activateWindow();
  changeSoFar->setFocus(Qt::TabFocusReason);
  Settle();
  // txtCSF_0 is a CellBox, the same kind that opens its cell's topic on the chart, yet here F1
  // gives the targets page.
  QTest::keyClick(changeSoFar, Qt::Key_F1);
  ASSERT_NE(help(), nullptr);
  EXPECT_EQ(help()->CurrentTopic(), help::kTargets);
  EXPECT_EQ(help()->parentWidget(), target);

  // Each mark's tooltip must contain these words; when it does not, the full tooltip is printed.
  const struct {
    const char* widget;
    const char* words;
  } tips[] = {{"frmTGauge_0", "Progress to the target"},
              {"frmTGauge_1", "Progress to the target"},
              {"txtETR_0", "highest score needs the smallest change"},
              {"txtDes_0", "bar under the name"},
              {"txtSTG_0", "Click to take the whole change"}};
  for (const auto& t : tips) {
    SCOPED_TRACE(t.widget);
    const QWidget* widget = target->findChild<QWidget*>(QString::fromLatin1(t.widget));
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->toolTip().contains(QString::fromLatin1(t.words))) << widget->toolTip().toStdString();
  }
  // Leaves target mode so the model is not left in it when the test ends.
  EndTargetMode(host.model(), true);
}

TEST_F(HelpTest, MenusOpenContentsAndGlossaryAndAMissingTopicShowsItsOwnPage) {
  window.Action(QStringLiteral("mnuHelpGlossary"))->trigger();
  EXPECT_EQ(help()->CurrentTopic(), help::kGlossary);
  window.Action(QStringLiteral("mnuHelpContents"))->trigger();
  EXPECT_EQ(help()->CurrentTopic(), kContentsTopic);
  // The How-to menu entry exists but is hidden.
  EXPECT_FALSE(window.Action(QStringLiteral("mnuHelpHowTo"))->isVisible());

  // 9999 is not in the index. The viewer still opens, reports topic -1 and names the missing
  // number on the page.
  OpenHelpTopic(&window, 9999);
  EXPECT_TRUE(help()->isVisible());
  EXPECT_EQ(help()->CurrentTopic(), -1);
  EXPECT_TRUE(help()->Page()->toPlainText().contains(QStringLiteral("Help topic 9999 is not in the help index.")));
}

TEST_F(HelpTest, TheViewerGoesBackAndForwardAndFindsTopicsByTheirWords) {
  // Two opened pages give one step of history: Back from 13 returns to 15, and Forward returns to
  // 13.
  OpenHelpTopic(&window, 15);
  OpenHelpTopic(&window, 13);
  auto* back = help()->findChild<QPushButton*>(QStringLiteral("cmdBack"));
  auto* forward = help()->findChild<QPushButton*>(QStringLiteral("cmdForward"));
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(help()->CurrentTopic(), 15);
  ASSERT_TRUE(forward->isEnabled());
  forward->click();
  EXPECT_EQ(help()->CurrentTopic(), 13);

  // A link on the page leads to its topic.
  emit help()->Page()->anchorClicked(QUrl(QStringLiteral("glossary.html")));
  EXPECT_EQ(help()->CurrentTopic(), help::kGlossary);

  auto* search = help()->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
  // A search keeps only the topics that hold every word typed, as the message for an unknown word
  // says: "customers pay" finds Debtors days and leaves out Fixed Assets.
  QTest::keyClicks(search, QStringLiteral("customers pay"));
  const QString found = help()->Contents()->toPlainText();
  EXPECT_TRUE(found.contains(QStringLiteral("Debtors days"))) << found.toStdString();
  EXPECT_FALSE(found.contains(QStringLiteral("Fixed Assets"))) << found.toStdString();
  search->clear();
  // Clearing the box puts the full contents list back.
  EXPECT_TRUE(help()->Contents()->toPlainText().contains(QStringLiteral("Getting started")));
  QTest::keyClicks(search, QStringLiteral("zzzunknownword"));
  EXPECT_TRUE(help()->Contents()->toPlainText().contains(QStringLiteral("No topic holds all of these words.")));
}

// What the viewer says about itself: the title names the page on show however it got there, a
// single topic found is one topic, and Contents brings the contents back in place of a search.
TEST_F(HelpTest, TheViewersTitleAndListSayWhatIsShown) {
  OpenHelpTopic(&window, 15);
  const QString first = help()->windowTitle();
  OpenHelpTopic(&window, help::kGlossary);
  const QString second = help()->windowTitle();
  // The two pages must have different titles, or the Back and Forward checks below would pass
  // without proving anything.
  ASSERT_NE(first, second);
  help()->findChild<QPushButton*>(QStringLiteral("cmdBack"))->click();
  EXPECT_EQ(help()->windowTitle(), first);
  help()->findChild<QPushButton*>(QStringLiteral("cmdForward"))->click();
  EXPECT_EQ(help()->windowTitle(), second);

  auto* search = help()->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
  QTest::keyClicks(search, QStringLiteral("consolidation"));
  const QString many = help()->Contents()->toPlainText();
  // Several matches are counted in the plural.
  ASSERT_TRUE(many.contains(QStringLiteral("topics found"))) << many.toStdString();
  search->clear();
  // Words that only the Bridge page holds.
  QTest::keyClicks(search, QStringLiteral("top-down bottom-up contribution"));
  const QString one = help()->Contents()->toPlainText();
  // A single match is counted in the singular.
  EXPECT_TRUE(one.startsWith(QStringLiteral("1 topic found:"))) << one.toStdString();

  help()->findChild<QPushButton*>(QStringLiteral("cmdContents"))->click();
  // Contents also empties the search box and drops the count of topics found.
  EXPECT_TRUE(search->text().isEmpty());
  EXPECT_TRUE(help()->Contents()->toPlainText().contains(QStringLiteral("Getting started")));
  EXPECT_FALSE(help()->Contents()->toPlainText().contains(QStringLiteral("found")));
}

// The help window on small and scaled screens: with its title bar and borders it stays within
// the screen's free area, beside the owner when there is room for a readable page.
TEST(HelpPlaceTest, TheWindowWithItsFrameFitsTheFreeAreaOfTheScreen) {
  const QSize wanted(900, 620);
  // The frame adds 8 to the width and 34 to the height, so the wanted page needs 908 x 654 from
  // outside.
  const QMargins frame(4, 30, 4, 4);
  const struct {
    const char* name;
    QRect area, owner;
    bool beside;
  } cases[] = {
      {"1024 x 768 at 150 %, a task bar below", {0, 0, 683, 480}, {100, 50, 400, 300}, false},
      {"1024 x 768", {0, 0, 1024, 728}, {0, 0, 400, 400}, true},
      {"a wide screen", {0, 0, 1920, 1040}, {200, 100, 800, 600}, true},
      {"a second screen to the right", {1920, 0, 1280, 984}, {2000, 40, 900, 900}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the first case 908 x 654 cannot fit in 683 x 480, so the page shrinks to at most 675 x
    // 446 and overlaps the owner. On the wide screen 920 pixels remain to the right of the owner,
    // room for the full 908. In the last case the owner leaves 80 pixels to its left and 300 to
    // its right, and the window is expected over it.
    const QRect place = HelpPlace(wanted, frame, c.area, c.owner);
    // HelpPlace returns the page area without the frame, so the frame is added back to test the
    // whole window against the free area.
    const QRect outer = place.marginsAdded(frame);
    EXPECT_TRUE(c.area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                         << outer.height();
    EXPECT_LE(place.width(), wanted.width());
    EXPECT_LE(place.height(), wanted.height());
    // Beside means the framed window does not touch the owner at all.
    EXPECT_EQ(!outer.intersects(c.owner), c.beside);
  }
}

TEST(HelpFolder, AMissingOrBrokenIndexShowsTheTopicNotFoundPage) {
  QTemporaryDir folder;
  {
    // Scoped so that the file is closed and written out before the service reads the folder.
    QFile index(folder.filePath(QString::fromLatin1(kHelpIndexName)));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("0 contents.html\nfifteen revenue.html\n15 revenue.html\n");
  }
  QWidget owner;
  HelpService service(folder.path());
  // Opening the listed topic shows both faults on one page: the missing page and the index line
  // that could not be read.
  service.Open(&owner, 0);  // listed, but the page is missing
  EXPECT_TRUE(service.Window()->Page()->toPlainText().contains(
      QStringLiteral("The page \"contents.html\" of help topic 0 is missing.")));
  EXPECT_TRUE(
      service.Window()->Page()->toPlainText().contains(QStringLiteral("line 2: a topic number must come first")));
  // Topic 12 was never listed, so the not-in-index page is shown instead.
  service.Open(&owner, 12);
  EXPECT_TRUE(
      service.Window()->Page()->toPlainText().contains(QStringLiteral("Help topic 12 is not in the help index.")));
}

TEST_F(HelpTest, OwnerOkWritesAChangedNameOnlyAndAlwaysRefreshesTheLabel) {
  // The owner's name is shown in lblClientName on the main window and kept under Defaults/Owner in
  // the profile.
  auto* label = window.findChild<QLabel*>(QStringLiteral("lblClientName"));
  frmOwner* owner = &window.Windows().Get<frmOwner>();
  auto* box = owner->findChild<QLineEdit*>(QStringLiteral("txtOwner"));
  auto* ok = owner->findChild<QPushButton*>(QStringLiteral("cmdOwner_0"));
  auto* cancel = owner->findChild<QPushButton*>(QStringLiteral("cmdOwner_1"));

  window.Action(QStringLiteral("mnuOptionsOwner"))->trigger();
  Settle();
  box->setText(QStringLiteral("Harbour Traders"));
  ok->click();
  EXPECT_FALSE(owner->isVisible());
  EXPECT_EQ(label->text(), QStringLiteral("Harbour Traders"));
  EXPECT_EQ(host.profile().Read("Defaults", "Owner"), "Harbour Traders");

  // Unchanged: nothing is written; a read-only profile would have said so.
  const QString profile = QString::fromStdString(host.profile().Path());
  // With the profile read-only, any attempt to write would fail and show a message. None appearing
  // proves that OK wrote nothing for an unchanged name.
  QFile::setPermissions(profile, QFileDevice::ReadOwner);
  window.Action(QStringLiteral("mnuOptionsOwner"))->trigger();
  Settle();
  EXPECT_EQ(box->text(), QStringLiteral("Harbour Traders"));
  ok->click();
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  EXPECT_EQ(label->text(), QStringLiteral("Harbour Traders"));

  // A change of case is a change; the failed write is reported.
  window.Action(QStringLiteral("mnuOptionsOwner"))->trigger();
  Settle();
  // Only the case differs, yet the name counts as changed, so OK tries the write. The write fails
  // with one error message, and the label takes the new name anyway.
  box->setText(QStringLiteral("harbour traders"));
  ok->click();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray Error");
  EXPECT_EQ(label->text(), QStringLiteral("harbour traders"));

  window.Action(QStringLiteral("mnuOptionsOwner"))->trigger();
  Settle();
  box->setText(QStringLiteral("Someone Else"));
  // Cancel leaves the label as it was.
  cancel->click();
  EXPECT_EQ(label->text(), QStringLiteral("harbour traders"));
  // Write access to the profile file is given back before the test ends.
  QFile::setPermissions(profile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
}  // namespace keldray
