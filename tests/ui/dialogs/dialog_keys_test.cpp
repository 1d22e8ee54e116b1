// The keys a person expects of a dialog: Escape puts it away without a change, Enter in a text box
// presses OK, and a dialog worked from the keyboard shows where the focus is from the start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "help/help_fixture.h"
#include "ui/dialogs/owner_dialog.h"
#include "ui/help/about_window.h"
#include "ui/host/cell_box.h"
#include "ui/views/time_period_window.h"

namespace keldray {
namespace {

class DialogKeysTest : public HelpTest {
 protected:
  frmTimePeriod* period() { return &window.Windows().Get<frmTimePeriod>(); }
  void OpenPeriod() {
    window.Action(QStringLiteral("mnuOptionsPeriod"))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(period()));
    Settle();
  }
};

TEST_F(DialogKeysTest, EscapeCancelsTimePeriodWhereverTheFocusIs) {
  const double length = host.model().cells[kTimePeriod].Value;
  const double perYear = host.model().cells[kPeriodsPerYear].Value;
  for (const bool inTheBox : {false, true}) {
    SCOPED_TRACE(inTheBox ? "focus in the length box" : "focus on a unit");
    OpenPeriod();
    // A new length typed: left with Tab it is pending; still in the box it is being typed.
    QWidget* box = period()->Box(0);
    box->setFocus(Qt::TabFocusReason);
    Settle();
    QTest::keyClicks(box, QStringLiteral("6"));
    QWidget* focus = box;
    if (!inTheBox) {
      QTest::keyClick(box, Qt::Key_Tab);
      focus = period()->Unit(2);
      focus->setFocus(Qt::TabFocusReason);
    }
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), period())
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    QTest::keyClick(focus, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(period()->isVisible());
    EXPECT_EQ(host.model().cells[kTimePeriod].Value, length);
    EXPECT_EQ(host.model().cells[kPeriodsPerYear].Value, perYear);
  }
}

TEST_F(DialogKeysTest, TimePeriodOpensWithAVisibleFocusMark) {
  OpenPeriod();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  ASSERT_EQ(focus->window(), period());
  // The focused control looks different from the same control drawn without the keyboard's mark.
  const QImage marked = focus->grab().toImage();
  period()->setAttribute(Qt::WA_KeyboardFocusChange, false);
  const QImage unmarked = focus->grab().toImage();
  EXPECT_NE(marked, unmarked) << focus->objectName().toStdString();
  QTest::keyClick(focus, Qt::Key_Escape);
}

TEST_F(DialogKeysTest, EnterInTheOwnerBoxPressesOk) {
  window.Action(QStringLiteral("mnuOptionsOwner"))->trigger();
  Settle();
  frmOwner* owner = &window.Windows().Get<frmOwner>();
  auto* box = owner->findChild<QLineEdit*>(QStringLiteral("txtOwner"));
  ASSERT_TRUE(box->hasFocus());
  box->selectAll();
  QTest::keyClicks(box, QStringLiteral("Harbour Traders"));
  QTest::keyClick(box, Qt::Key_Return);
  Settle();
  EXPECT_FALSE(owner->isVisible());
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblClientName"))->text(), QStringLiteral("Harbour Traders"));
  EXPECT_EQ(host.profile().Read("Defaults", "Owner"), "Harbour Traders");

  // Escape still cancels.
  window.Action(QStringLiteral("mnuOptionsOwner"))->trigger();
  Settle();
  QTest::keyClicks(box, QStringLiteral("X"));
  QTest::keyClick(box, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(owner->isVisible());
  EXPECT_EQ(host.profile().Read("Defaults", "Owner"), "Harbour Traders");
}

TEST_F(DialogKeysTest, EscapeClosesAboutButNotTheSplash) {
  frmAbout about{host, &window};
  for (const bool splash : {true, false}) {
    SCOPED_TRACE(splash ? "splash" : "About");
    about.SetSplash(splash);
    about.show();
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(about.isVisible(), splash);
  }
}

}  // namespace
}  // namespace keldray
