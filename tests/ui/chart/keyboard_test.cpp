// The keyboard as a person uses it: shortcuts act exactly when their items would be enabled, with no
// menu opened; the keyboard comes back to the current cell after any menu closes; message boxes
// answer to Alt and their buttons' letters, and Enter presses the focused button.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "files/places.h"
#include "on_screen.h"
#include "person_fixture.h"
#include "support/temp_dir.h"
#include "ui/host/cell_box.h"
#include "ui/chart/main_window.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// The program as it stands after start-up, for a person with a home of their own; keys are sent to
// whatever has the focus, with no menu ever opened.
class MenuKeysTest : public testing::PersonTest {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    Start();
    ASSERT_TRUE(testing::ShowActive(*main));
  }
  QWidget* Focused() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : main.get();
  }
  void Press(QKeyCombination key) {
    QTest::keyClick(Focused(), key.key(), key.keyboardModifiers());
    QApplication::processEvents();
  }
  // A figure typed into a main-window box and entered with Enter.
  void Type(int box, const char* figure) {
    CellBox* target = main->Box(box);
    target->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(target->hasFocus());
    QTest::keyClicks(target, figure);
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
  }
  std::string Demo() {
    const std::string path = home.File("Plan.FIN");
    if (!fs::exists(path)) fs::copy_file(ProgramFolder() + "/DEMO1.FIN", path);
    return path;
  }
  // Opened with Ctrl+F12, Data Entry Mode left, so every memory key has its use.
  void OpenDemo() {
    host->chosenFiles = {Demo()};
    Press(Qt::CTRL | Qt::Key_F12);
    ASSERT_EQ(model().ModelPath, Demo());
    if (model().DataEntryMode) Press(Qt::CTRL | Qt::Key_E);
    ASSERT_FALSE(model().DataEntryMode);
  }
};

TEST_F(MenuKeysTest, FileKeysStraightAfterStart) {
  Press(Qt::SHIFT | Qt::Key_F12);  // nothing changed: nothing to save
  EXPECT_TRUE(host->dialogs.empty());
  host->chosenFiles = {std::nullopt};
  Press(Qt::Key_F12);
  ASSERT_EQ(host->dialogs.size(), 1u);
  EXPECT_EQ(host->dialogs[0].title, "Keldray File Save");
  host->chosenFiles = {std::nullopt};
  Press(Qt::CTRL | Qt::Key_F12);
  ASSERT_EQ(host->dialogs.size(), 2u);
  EXPECT_EQ(host->dialogs[1].title, "Keldray File Open");
}

TEST_F(MenuKeysTest, SaveKeyAfterAnOpenASaveAndAChange) {
  OpenDemo();
  const std::string before = testing::ReadFileBytes(Demo());
  Type(22, "2500000");  // Revenue
  ASSERT_EQ(model().cells[kRevenue].Value, 2500000) << host->LastText();
  ASSERT_TRUE(model().ModelChanged);
  Press(Qt::SHIFT | Qt::Key_F12);
  EXPECT_FALSE(model().ModelChanged);
  const std::string once = testing::ReadFileBytes(Demo());
  EXPECT_TRUE(once != before);

  Press(Qt::SHIFT | Qt::Key_F12);  // saved: the key has nothing to do
  EXPECT_TRUE(testing::ReadFileBytes(Demo()) == once);
  Type(22, "2600000");
  Press(Qt::SHIFT | Qt::Key_F12);
  EXPECT_FALSE(model().ModelChanged);
  EXPECT_TRUE(testing::ReadFileBytes(Demo()) != once);
  EXPECT_TRUE(host->messages.empty()) << host->LastText();

  // A read-only file says so at the key, as at the menu.
  fs::permissions(Demo(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Type(22, "2700000");
  Press(Qt::SHIFT | Qt::Key_F12);
  EXPECT_EQ(host->LastText(), Demo() + " is a READ ONLY FILE");
  EXPECT_TRUE(model().ModelChanged);
}

TEST_F(MenuKeysTest, EditAndMemoryKeysFollowTheirItems) {
  // In Data Entry Mode the Memory menu is out of reach, and so are its keys.
  ASSERT_TRUE(model().DataEntryMode);
  Press(Qt::Key_F5);
  EXPECT_FALSE(model().DeltaMode);

  OpenDemo();
  model().EnterValue(kRevenuePriceIncreasePct, 5);
  ASSERT_NE(model().cells[kRevenuePriceIncreasePct].Value, 0);
  Press(Qt::Key_F3);
  EXPECT_EQ(model().cells[kRevenuePriceIncreasePct].Value, 0);
  EXPECT_EQ(model().cells[kRevenueVolumeIncreasePct].Value, 0);

  const double revenue = model().cells[kRevenue].Value;
  Type(22, "2500000");
  ASSERT_EQ(model().cells[kRevenue].Value, 2500000);
  Press(Qt::CTRL | Qt::Key_Z);  // undo
  EXPECT_EQ(model().cells[kRevenue].Value, revenue);
  Press(Qt::Key_F4);  // swap back
  EXPECT_EQ(model().cells[kRevenue].Value, 2500000);
  Press(Qt::Key_F5);
  EXPECT_TRUE(model().DeltaMode);
  Press(Qt::CTRL | Qt::Key_Z);  // the Edit menu is disabled in Delta Mode
  Press(Qt::Key_F5);
  EXPECT_FALSE(model().DeltaMode);
  EXPECT_EQ(model().cells[kRevenue].Value, 2500000);
  Press(Qt::CTRL | Qt::Key_E);
  EXPECT_TRUE(model().DataEntryMode);
}

TEST_F(MenuKeysTest, FocusComesBackToTheCellWhenAMenuCloses) {
  CellBox* revenue = main->Box(22);
  ASSERT_TRUE(revenue->hasFocus());
  for (const char* name : {"mnuMemory", "mnuEdit", "mnuView"}) {
    SCOPED_TRACE(name);
    QMenu* menu = main->Menu(QString::fromLatin1(name));
    if (!menu->menuAction()->isEnabled()) continue;
    main->menuBar()->setActiveAction(menu->menuAction());
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(revenue->hasFocus()) << (QApplication::focusWidget()
                                             ? QApplication::focusWidget()->objectName().toStdString()
                                             : "nothing");
  }
  QTest::keyClicks(QApplication::focusWidget(), "42");
  EXPECT_EQ(revenue->text(), "42");
}

// Runs the question and, once it is up, hands the box to act; a box still up a second later is
// rejected, so no test waits on it.
template <typename Act>
Answer AskWith(QtHost& host, Act act) {
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QApplication::setActiveWindow(box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    act(box);
  });
  QTimer::singleShot(1000, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "the box did not answer";
      box->reject();
    }
  });
  return host.ShowMessage(
      {"Keldray", "Model not saved. Save it now?", MessageIcon::Question, MessageButtons::YesNoCancel});
}

TEST(MessageBoxTest, ButtonsAnswerToTheirLettersAndToEnter) {
  QtHost host;
  std::vector<std::string> captions;
  EXPECT_EQ(AskWith(host,
                    [&captions](QMessageBox* box) {
                      for (QAbstractButton* button : box->buttons()) captions.push_back(button->text().toStdString());
                      QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
                    }),
            Answer::No);
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"&Cancel", "&No", "&Yes"}));
  EXPECT_EQ(AskWith(host, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Y, Qt::AltModifier); }), Answer::Yes);
  EXPECT_EQ(AskWith(host,
                    [](QMessageBox* box) {
                      QAbstractButton* cancel = box->button(QMessageBox::Cancel);
                      cancel->setFocus();
                      QTest::keyClick(cancel, Qt::Key_Return);
                    }),
            Answer::Cancel);
}

}  // namespace
}  // namespace keldray
