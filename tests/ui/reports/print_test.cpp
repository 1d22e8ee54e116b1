// The reports as printed: pages, copies, colours, and the windows put back after them.

#include <gtest/gtest.h>

#include "reports/print_fixture.h"

namespace keldray {
namespace {

TEST_F(PrintTest, EachReportIsOnePageAndTheTargetListFifteenRowsAPage) {
  struct Case {
    const char* name;
    ReportSet reports;
    int targetRows;  // 0: target mode off
    int pages;
  };
  const Case cases[] = {
      {"Du Pont", kJustDuPont, 0, 1},
      {"the three views", {true, true, true, false}, 0, 3},
      {"Targeting outside target mode", kJustTargeting, 0, 0},
      {"Targeting, 15 rows", kJustTargeting, 15, 1},
      {"Targeting, 16 rows", kJustTargeting, 16, 2},
      {"Targeting, 40 rows", kJustTargeting, 40, 3},
      {"all four, 40 target rows", {true, true, true, true}, 40, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.targetRows > 0) ShowMadeUpList(c.targetRows);
    const std::string path = Print(c.reports, "report.pdf");
    if (c.pages == 0) {
      EXPECT_FALSE(std::filesystem::exists(path));  // not even a blank page
    } else {
      EXPECT_EQ(testing::PdfPages(path).Count(), c.pages);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(PrintTest, EveryTargetPageShowsTheHeaderAndHeadingsAboveItsRows) {
  ShowMadeUpList(40);
  const testing::PdfPages pages(Print(kJustTargeting, "target.pdf"));
  ASSERT_EQ(pages.Count(), 3);
  // Everything above the list, down to the column headings: the top quarter of the landscape page,
  // on which the pages share one scale.
  const int top = pages.pages[0].height() / 4;
  const QImage first = pages.pages[0].copy(0, 0, pages.pages[0].width(), top);
  for (int p = 1; p < 3; ++p) {
    EXPECT_LT(testing::Difference(pages.pages[size_t(p)].copy(0, 0, first.width(), top), first), 0.005) << p;
  }
  EXPECT_GT(testing::Difference(pages.pages[0], pages.pages[2]), 0.05);  // other rows
}

TEST_F(PrintTest, CollatedCopiesRepeatTheSetUncollatedCopiesRepeatEachPage) {
  const testing::PdfPages duPont(Print(kJustDuPont, "dupont.pdf"));
  const testing::PdfPages accounts(Print({false, true, false, false}, "accounts.pdf"));
  ASSERT_EQ(duPont.Count(), 1);
  ASSERT_EQ(accounts.Count(), 1);
  ASSERT_GT(testing::Difference(duPont.pages[0], accounts.pages[0]), 0.05);  // the pages tell apart

  const ReportSet both{true, true, false, false};
  struct Case {
    const char* name;
    int copies;
    bool collate;
    const char* order;  // D: Du Pont page, A: Accounts page
  };
  const Case cases[] = {
      {"three collated", 3, true, "DADADA"},
      {"three uncollated", 3, false, "DDDAAA"},
      {"one copy, collate ticked", 1, true, "DA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::PdfPages printed(Print(both, "copies.pdf", c.copies, c.collate));
    ASSERT_EQ(printed.Count(), int(std::string_view(c.order).size()));
    for (int p = 0; p < printed.Count(); ++p) {
      const QImage& expected = c.order[p] == 'D' ? duPont.pages[0] : accounts.pages[0];
      EXPECT_LT(testing::Difference(printed.pages[size_t(p)], expected), 0.005) << "page " << p;
    }
  }
}

TEST_F(PrintTest, MonoPrintsBlackAndWhiteAndLeavesTheScreenInColour) {
  const testing::PdfPages colour(Print(kJustCritical, "colour.pdf"));
  const testing::PdfPages mono(Print(kJustCritical, "mono.pdf", 1, false, true));
  ASSERT_EQ(colour.Count(), 1);
  ASSERT_EQ(mono.Count(), 1);
  EXPECT_GT(testing::ColouredPixels(colour.pages[0]), 1000);
  EXPECT_EQ(testing::ColouredPixels(mono.pages[0]), 0);
  // The window on screen keeps the scheme's pale blue panels.
  const QWidget* panel = control(critical(), QStringLiteral("SSPFC_0"));
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xD0, 0xE8, 0xF0));
}

TEST_F(PrintTest, EveryWindowIsAsBeforeAfterAPrint) {
  ShowMadeUpList(40);
  accounts()->show();  // one view up, one down
  Settle();
  const std::vector<std::string> before = WindowState(window);
  ASSERT_FALSE(dialog->Reports().TargetPrinted());

  Print({true, true, true, true}, "all.pdf", 2, true, true);
  EXPECT_TRUE(dialog->Reports().TargetPrinted());
  // The Critical Keldrays buttons alone stay away a while, and the program goes on meanwhile.
  QTimer* wait = dialog->Reports().CriticalWait();
  EXPECT_TRUE(wait->isActive());
  EXPECT_EQ(wait->interval(), 20000);
  auto* critical = this->critical();
  EXPECT_TRUE(control(critical, QStringLiteral("cmdFC_1"))->isHidden());
  EXPECT_TRUE(control(critical, QStringLiteral("cmdFC_2"))->isHidden());

  wait->start(0);  // the 20 seconds are up
  EXPECT_TRUE(QTest::qWaitFor([wait] { return !wait->isActive(); }));
  EXPECT_EQ(WindowState(window), before);
}

TEST_F(PrintTest, AFailedPrintSaysWhyAndChangesNothing) {
  ShowMadeUpList(20);
  const std::vector<std::string> before = WindowState(window);
  const std::string path = folder.File("no such folder/reports.pdf");
  dialog->Printer().setOutputFileName(QString::fromStdString(path));  // as a print to file sets it
  dialog->Open();
  Settle();
  for (int r = 0; r < kReportCount; ++r) check(r)->setChecked(true);
  command(1)->click();  // "&OK"

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_NE(host.messages[0].text.find(path), std::string::npos) << host.messages[0].text;
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(dialog->Reports().CriticalWait()->isActive());
  EXPECT_EQ(WindowState(window), before);
}

}  // namespace
}  // namespace keldray
