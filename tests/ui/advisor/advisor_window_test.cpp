#include "ui/advisor/advisor_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/places.h"
#include "on_screen.h"
#include "scripted_host.h"
#include "support/example_models.h"
#include "support/temp_dir.h"
#include "ui/chart/main_window.h"

namespace keldray {
namespace {

// Ten fields, each with one synonym line: twenty rows.
constexpr int kTwentyRowFields[] = {kRevenue,        kDebtors,  kFixedAssets, kInvestments, kTradeCreditors,
                                    kOtherCreditors, kInterest, kTax,         kDividends,   kFixedExpenses};

// The profile a test's program reads, in a folder of its own; KELDRAY_INI points at it while the
// test runs.
struct TestProfile {
  explicit TestProfile(const std::string& ini) : previous(std::getenv("KELDRAY_INI")) {
    testing::WriteFileBytes(path, ini);
    setenv("KELDRAY_INI", path.c_str(), 1);
  }
  ~TestProfile() { previous.empty() ? unsetenv("KELDRAY_INI") : setenv("KELDRAY_INI", previous.c_str(), 1); }

  std::string previous;
  testing::TempDir folder;
  std::string path = folder.File("KELDRAY.INI");
};

std::string ShippedProfile() {
  return testing::ReadFileBytes((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string());
}

std::string TwentyRowProfile() {
  CellTable cells;
  BuildCellTable(cells);
  std::string ini = "[Synonyms]\n";
  std::string numbers;
  int key = 0;
  for (int cell : kTwentyRowFields) {
    const std::string n = std::to_string(cells[cell].FileNumber);
    ini += "K" + std::to_string(key++) + "=" + n + ",\n";
    ini += "K" + std::to_string(key++) + "=" + n + ",also known as " + n + "\n";
    numbers += " " + n;
  }
  return ini + "[KeyWords]\nK0=ALL" + numbers + "\n";
}

class AdvisorWindowTest : public ::testing::Test {
 protected:
  explicit AdvisorWindowTest(const std::string& ini = ShippedProfile()) : profile(ini) {}

  void SetUp() override {
    CreateAdvisorWindow(host, window);
    advisor = &window.Windows().Get<frmHelpDataEntry>();
    testing::LoadWholeModelExample(model());  // Revenue 1,000
    model().EnterDataEntryMode();
    model().ShowAllCells();
    window.ShowModes();
    ASSERT_TRUE(testing::ShowActive(window));
  }

  Model& model() { return host.model(); }
  static void Settle() {
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
  }
  void Open(const char* item = "mnuViewDataEntry") {
    window.PrepareMenu(QString::fromLatin1(item).startsWith("mnuView") ? "mnuView" : "mnuhelp");
    ASSERT_TRUE(window.Action(QString::fromLatin1(item))->isEnabled());
    window.Action(QString::fromLatin1(item))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(advisor));
    Settle();
  }
  std::string Description(int row) const { return advisor->Des(row)->text().trimmed().toStdString(); }
  int Candidates() {
    int count = 0;
    for (int c = 1; c <= kCellCount; ++c) count += DataEntryAdvisor::IsCandidate(host.model().cells[c]) ? 1 : 0;
    return count;
  }
  int FocusedRow() const {
    for (int i = 0; i <= frmHelpDataEntry::kBottomSentinel; ++i) {
      if (advisor->Cur(i)->hasFocus()) return i;
    }
    return -1;
  }
  QPushButton* HelpField() const { return advisor->findChild<QPushButton*>(QStringLiteral("cmdHelpField")); }

  TestProfile profile;
  testing::ScriptedHost host;
  frmDuPont window{host};
  frmHelpDataEntry* advisor = nullptr;
};

TEST_F(AdvisorWindowTest, OpensFromViewAndHelpInDataEntryModeAndHidesWhenTheModeEnds) {
  Open("mnuHelpDataEntry");
  EXPECT_TRUE(host.screens().TopIs("FH"));
  EXPECT_EQ(advisor->windowTitle(), "Data Entry Advisor");
  EXPECT_EQ(advisor->FieldRowsShown(), 3);  // Revenue, Sundry Income, Variable COGS with their lines
  EXPECT_EQ(Description(1), "Revenue");
  EXPECT_TRUE(advisor->ScrollBar()->isVisible());
  // No cell in hand: the focus goes back to the key-word box.
  model().CurrentCell = -1;
  host.RefocusCurrentCell();
  Settle();
  EXPECT_TRUE(advisor->KeyWord()->hasFocus());

  ASSERT_TRUE(model().LeaveDataEntryMode(false));
  EXPECT_FALSE(advisor->isVisible());
  for (const char* menu : {"mnuView", "mnuhelp"}) window.PrepareMenu(menu);
  EXPECT_FALSE(window.Action("mnuViewDataEntry")->isEnabled());
  EXPECT_FALSE(window.Action("mnuHelpDataEntry")->isEnabled());
}

TEST_F(AdvisorWindowTest, EscapeClosesIt) {
  Open();
  advisor->KeyWord()->setFocus(Qt::TabFocusReason);
  Settle();
  ASSERT_TRUE(advisor->KeyWord()->hasFocus());
  QTest::keyClicks(advisor->KeyWord(), QStringLiteral("deb"));
  QTest::keyClick(advisor->KeyWord(), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(advisor->isVisible());
  EXPECT_FALSE(host.screens().TopIs("FH"));
  EXPECT_EQ(model().cells[kRevenue].Value, 1000);
}

TEST_F(AdvisorWindowTest, TypingNarrowsTheListAtEachKeystroke) {
  Open();
  QLineEdit* keyWord = advisor->KeyWord();
  keyWord->setFocus();
  EXPECT_EQ(Candidates(), 30);
  int previous = 30;
  for (const QChar c : QStringLiteral("trade debtors")) {
    QTest::keyClick(keyWord, c.toLatin1());
    ASSERT_LE(Candidates(), previous) << keyWord->text().toStdString();
    previous = Candidates();
    if (keyWord->text() == "trade") {
      EXPECT_LT(previous, 30);
    }
  }
  EXPECT_EQ(advisor->FieldRowsShown(), 1);
  EXPECT_EQ(Description(1), "Debtors");
  EXPECT_EQ(Description(2), "Trade debtors, trade receivables");
  EXPECT_TRUE(Description(5).empty());
  EXPECT_FALSE(advisor->ScrollBar()->isVisible());
  EXPECT_TRUE(HelpField()->isEnabled());
  EXPECT_EQ(HelpField()->property("helpTopic").toInt(), 12);  // the Debtors topic
  EXPECT_EQ(advisor->Cur(2)->property("helpTopic").toInt(), 12);

  keyWord->clear();
  EXPECT_EQ(Description(1), "Revenue");
  EXPECT_FALSE(HelpField()->isEnabled());
}

TEST_F(AdvisorWindowTest, OpensReadyForTypingAndSaysWhyAFieldIsListed) {
  Open();
  EXPECT_TRUE(advisor->KeyWord()->hasFocus());
  QLabel* why = advisor->Why();
  EXPECT_TRUE(why->text().isEmpty());  // nothing typed, nothing to explain

  // A word nobody foresaw no longer empties the list; the best field comes first.
  QTest::keyClicks(advisor->KeyWord(), "Malpractice rent received");
  Settle();
  EXPECT_EQ(Description(1), "Sundry Income");
  EXPECT_EQ(why->text().toStdString(), "Found by: RENT, RECEIVED.  Not used: MALPRACTICE");
  // The highlighted field is the row in hand: Fixed Expenses, found by RENT alone.
  int rent = 1;
  while (rent <= kAdvisorRows && advisor->Cur(rent)->Cell() != kFixedExpenses) ++rent;
  ASSERT_LE(rent, kAdvisorRows);
  advisor->Cur(rent)->setFocus(Qt::TabFocusReason);
  Settle();
  EXPECT_EQ(why->text().toStdString(), "Found by: RENT.  Not used: MALPRACTICE, RECEIVED");

  // Words that find nothing say so in the list.
  advisor->KeyWord()->setText("xqzt vvrw");
  Settle();
  EXPECT_EQ(advisor->FieldRowsShown(), 0);
  EXPECT_EQ(Description(1), "Nothing found. Not known: XQZT, VVRW");
  EXPECT_FALSE(advisor->Cur(1)->focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(why->text().isEmpty());

  // Hidden while a row had the focus and opened again: the key-word box has it.
  advisor->KeyWord()->setText("turnover");
  Settle();
  advisor->Cur(1)->setFocus(Qt::TabFocusReason);
  Settle();
  ASSERT_EQ(model().CurrentCell, kRevenue);
  advisor->hide();
  Open();
  // (The offscreen platform may leave no window active here: the box the window gives the focus
  // to when it is active is what counts.)
  EXPECT_EQ(advisor->focusWidget(), advisor->KeyWord());
  EXPECT_EQ(model().CurrentCell, -1);
}

TEST_F(AdvisorWindowTest, AFigureTypedInTheAdvisorIsEnteredAndShownOnTheChart) {
  Open();
  QTest::keyClicks(advisor->KeyWord(), "turnover");
  Settle();
  AdvisorBox* revenue = advisor->Cur(1);
  ASSERT_EQ(revenue->Cell(), kRevenue);
  revenue->setFocus(Qt::TabFocusReason);
  Settle();
  EXPECT_EQ(model().CurrentCell, kRevenue);
  QTest::keyClicks(revenue, "2500");
  QTest::keyClick(revenue, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(model().cells[kRevenue].Value, 2500);
  EXPECT_EQ(window.Box(model().cells[kRevenue].BoxFA)->text(), "2,500");
  // A change made elsewhere shows in the advisor's row too.
  model().EnterValue(kRevenue, 3000);
  EXPECT_EQ(revenue->text(), "3,000");
}

// Words that name a figure of the chart rather than an account get an answer, not an empty or
// misleading list: a calculated figure says it is calculated and what from.
TEST_F(AdvisorWindowTest, WordsNamingAFigureOfTheChartAreAnswered) {
  Open();
  const struct {
    const char* words;
    const char* note;  // the start of the note; "" for none
  } cases[] = {
      {"EBIT", "EBIT is calculated, not typed: Earnings Before Interest & Tax depends on "},
      {"gross profit", "gross profit is calculated, not typed: Gross Profit depends on "},
      {"stock days", "stock days is calculated, not typed: Inventory days depends on "},
      {"bank overdraft", "bank overdraft is calculated, not typed: Net Debt Closing depends on "},
      {"debtors days", "debtors days is worked out from the accounts in Data Entry Mode"},
      {"trade debtors", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    advisor->KeyWord()->clear();
    QTest::keyClicks(advisor->KeyWord(), QString::fromLatin1(c.words));
    Settle();
    const std::string note = advisor->Note()->text().toStdString();
    if (*c.note) {
      EXPECT_EQ(note.rfind(c.note, 0), 0u) << note;
      EXPECT_TRUE(advisor->Note()->isVisible());
    } else {
      EXPECT_EQ(note, "");
    }
  }
  advisor->KeyWord()->clear();
  EXPECT_EQ(advisor->Note()->text(), "");
}

class TwentyRowAdvisorTest : public AdvisorWindowTest {
 protected:
  TwentyRowAdvisorTest() : AdvisorWindowTest(TwentyRowProfile()) {}
};

TEST_F(TwentyRowAdvisorTest, TabAndShiftTabPastTheEndsScrollToTheNextFieldRow) {
  Open();
  EXPECT_EQ(advisor->ScrollBar()->maximum(), 6);
  // Tab from the key-word box lands on the first field.
  advisor->KeyWord()->setFocus();
  QTest::keyClick(advisor->KeyWord(), Qt::Key_Tab);
  Settle();
  EXPECT_EQ(FocusedRow(), 1);
  // Row 13 holds the seventh field, row 14 its synonym: Tab from there scrolls by 6 and lands on
  // the eighth field, just below the old last row.
  advisor->Cur(13)->setFocus();
  Settle();
  QTest::keyClick(advisor->Cur(13), Qt::Key_Tab);
  Settle();
  EXPECT_EQ(advisor->ScrollBar()->value(), 6);
  EXPECT_EQ(FocusedRow(), 9);
  EXPECT_EQ(model().CurrentCell, kTax);
  EXPECT_EQ(model().cells[kTax].BoxFH, 9);
  EXPECT_EQ(model().cells[kRevenue].BoxFH, -1);
  // Tab past the end with nothing more below goes on to "&OK".
  advisor->Cur(13)->setFocus();
  Settle();
  QTest::keyClick(advisor->Cur(13), Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(advisor->findChild<QPushButton*>(QStringLiteral("cmdOK"))->hasFocus());
  // Shift+Tab from the first row scrolls back up; row 6 is a synonym, so the field above takes it.
  advisor->Cur(1)->setFocus();
  Settle();
  QTest::keyClick(advisor->Cur(1), Qt::Key_Backtab, Qt::ShiftModifier);
  Settle();
  EXPECT_EQ(advisor->ScrollBar()->value(), 0);
  EXPECT_EQ(FocusedRow(), 5);
  EXPECT_EQ(model().CurrentCell, kFixedAssets);
}

TEST_F(TwentyRowAdvisorTest, ScrollingKeepsTheFocusOnTheNearestFieldRow) {
  Open();
  advisor->Cur(3)->setFocus();
  Settle();
  advisor->ScrollBar()->setValue(1);  // row 3 now shows a synonym line
  Settle();
  EXPECT_EQ(FocusedRow(), 2);
  EXPECT_EQ(Description(2), "Debtors");
  EXPECT_EQ(Description(3), std::string("also known as ") + std::to_string(model().cells[kDebtors].FileNumber));
}

TEST_F(TwentyRowAdvisorTest, ArrowsLeaveTheKeyWordBoxOnlyAtItsEnds) {
  Open();
  QLineEdit* keyWord = advisor->KeyWord();
  keyWord->setFocus();
  QTest::keyClicks(keyWord, "all");
  keyWord->setCursorPosition(1);
  QTest::keyClick(keyWord, Qt::Key_Right);
  Settle();
  EXPECT_TRUE(keyWord->hasFocus());
  EXPECT_EQ(keyWord->cursorPosition(), 2);
  QTest::keyClick(keyWord, Qt::Key_Right);  // the caret reaches the end
  QTest::keyClick(keyWord, Qt::Key_Right);  // and moves on, as Tab
  Settle();
  EXPECT_EQ(FocusedRow(), 1);

  keyWord->setFocus();
  Settle();
  keyWord->setCursorPosition(0);
  QTest::keyClick(keyWord, Qt::Key_Left);
  Settle();
  EXPECT_FALSE(keyWord->hasFocus());
}

class MissingVocabularyTest : public AdvisorWindowTest {
 protected:
  MissingVocabularyTest() : AdvisorWindowTest("[Defaults]\nColor=1\n") {}
};

TEST_F(MissingVocabularyTest, WarnsAndPutsItselfAway) {
  window.Action("mnuViewDataEntry")->trigger();
  QTest::qWait(50);
  Settle();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_EQ(host.messages[0].text,
            "Data Entry Advisor is not properly defined in your KELDRAY.INI file. You may need to re-install your "
            "software.");
  EXPECT_FALSE(advisor->isVisible());
  EXPECT_TRUE(host.screens().TopIs("FA"));
  // Loaded again on the next use: the warning again.
  window.Action("mnuViewDataEntry")->trigger();
  QTest::qWait(50);
  Settle();
  EXPECT_EQ(host.messages.size(), 2u);
}

}  // namespace
}  // namespace keldray
