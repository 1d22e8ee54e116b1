// A trial balance whose columns the reader cannot name: the person is shown the file and says which
// column is which, and the import goes on to the review and the model as if the names had been
// known; or the person cancels and nothing changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "advisor/account_mapping.h"
#include "files/model_document.h"
#include "files/profile.h"
#include "files/trial_balance.h"
#include "model/help_topics.h"
#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"
#include "ui/dialogs/trial_balance_columns_dialog.h"
#include "ui/dialogs/trial_balance_dialog.h"
#include "ui/dialogs/trial_balance_import.h"
#include "ui/help/help_viewer.h"

namespace keldray {
namespace {

// Headings in words no package uses: Ledger is the code, Text the name, Left and Right the sides.
constexpr const char* kBooks =
    "Ledger,Text,Left,Right\n"
    "4000,Turnover,,\"90,000.00\"\n"
    "5000,Materials purchased,\"50,000.00\",\n"
    "1100,Trade debtors,\"15,000.00\",\n"
    "6100,Rent and rates,\"30,000.00\",\n"
    "3000,Retained earnings,,\"20,000.00\"\n"
    "1200,Bank current account,\"15,000.00\",\n";

using Role = frmTrialBalanceColumns::Role;

// Each test gets tb.csv in a temporary folder, a fresh model reporting to the recording host, and
// the program's KELDRAY.INI profile. scope is the parent of the timers that WhenOpen makes.
class TrialBalanceColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteFileBytes(dir.File("tb.csv"), kBooks);
    NewModel(model);
  }

  // Runs act on the window of type T once it is the modal window, as a person would work it.
  template <typename T>
  void WhenOpen(std::function<void(T&)> act) {
    auto* timer = new QTimer(&scope);  // dies with the test if the window never comes
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      // Any other modal window, or none, leaves the timer polling.
      if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
        timer->stop();
        act(*window);
      }
    });
    timer->start();
  }

  // Chooses a column for a role by its entry's text, as the drop-down shows it.
  static void Choose(frmTrialBalanceColumns& chooser, Role role, const QString& entry) {
    // Entries read as the column letter, two spaces and the heading, such as "B  Text".
    QComboBox* box = chooser.RoleBox(role);
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->setCurrentIndex(index);
  }
  static QPushButton* Ok(QWidget& window) { return window.findChild<QPushButton*>("cmdOK"); }
  static QString Reads(QWidget& window) { return window.findChild<QLabel*>("lblReads")->text(); }

  testing::TempDir dir;
  testing::RecordingHost host;
  Model model{host};
  Profile profile{std::string(KELDRAY_DATA) + "/KELDRAY.INI"};
  QObject scope;
};

TEST_F(TrialBalanceColumnsTest, UnknownHeadingsAreChosenAndTheReviewListsTheAccounts) {
  std::map<QString, QString> reviewed;  // account name -> amount, as the review window lists them
  WhenOpen<frmTrialBalanceColumns>([&](frmTrialBalanceColumns& chooser) {
    // What could not be found, and the file under its column letters with the headings picked out.
    EXPECT_EQ(chooser.findChild<QLabel*>("lblMissing")->text().toStdString(),
              MissingColumnsText(ReadTrialBalanceFile(dir.File("tb.csv")).workbook.sheets.at(0)));
    QTableWidget* preview = chooser.Preview();
    // Four columns lettered A to D and seven rows: the heading row and six accounts. Row index 2,
    // column C, is the first debit, 50,000.00.
    ASSERT_EQ(preview->columnCount(), 4);
    EXPECT_EQ(preview->horizontalHeaderItem(1)->text(), "B");
    EXPECT_EQ(preview->rowCount(), 7);
    EXPECT_EQ(preview->item(0, 0)->text(), "Ledger");
    EXPECT_EQ(preview->item(2, 2)->text(), "50,000.00");
    // The heading row is taken as row 1, and OK stays off until the roles read accounts.
    EXPECT_EQ(chooser.HeaderRowBox()->value(), 1);
    EXPECT_TRUE(chooser.SheetBox()->isHidden());  // one sheet: nothing to choose
    EXPECT_FALSE(Ok(chooser)->isEnabled());

    Choose(chooser, Role::kName, "B  Text");
    Choose(chooser, Role::kDebit, "C  Left");
    Choose(chooser, Role::kCredit, "D  Right");
    // Debits are 50,000 + 15,000 + 30,000 + 15,000 = 110,000 and credits 90,000 + 20,000 =
    // 110,000, so the difference is 0.00.
    EXPECT_EQ(Reads(chooser), "Reads 6 accounts: debits 110,000.00, credits 110,000.00, difference 0.00.");
    ASSERT_TRUE(Ok(chooser)->isEnabled());
    // Saves a picture of the window when KELDRAY_SHOT names a file prefix.
    if (const char* shot = std::getenv("KELDRAY_SHOT")) chooser.grab().save(QString(shot) + "-columns.png");

    // Set up before Enter closes the chooser, so the timer is already waiting when the import
    // opens the review.
    WhenOpen<frmTrialBalance>([&](frmTrialBalance& review) {
      auto* table = review.findChild<QTableWidget*>("grdAccounts");
      for (int row = 0; row < table->rowCount(); ++row)
        reviewed[table->item(row, 1)->text()] = table->item(row, 2)->text();
      QTest::mouseClick(review.findChild<QPushButton*>("cmdBuild"), Qt::LeftButton);
    });
    QTest::keyClick(chooser.RoleBox(Role::kCredit), Qt::Key_Return);  // Enter is OK
  });
  host.answers = {Answer::No};  // the mapping is not kept
  ASSERT_TRUE(ImportTrialBalance(model, profile, nullptr, dir.File("tb.csv")));

  const std::map<QString, QString> expected = {
      {"Turnover", "-90,000.00"},      {"Materials purchased", "50,000.00"}, {"Trade debtors", "15,000.00"},
      {"Rent and rates", "30,000.00"}, {"Retained earnings", "-20,000.00"},  {"Bank current account", "15,000.00"}};
  EXPECT_EQ(reviewed, expected);
  EXPECT_FALSE(model.DataEntryMode);
  // Net income is the 90,000 turnover less 50,000 materials and 30,000 rent, which is 10,000.
  // Closing equity adds it to the 20,000 retained earnings, giving 30,000.
  EXPECT_DOUBLE_EQ(model.cells[kRevenue].Value, 90000);
  EXPECT_DOUBLE_EQ(model.cells[kNetIncome].Value, 10000);
  EXPECT_DOUBLE_EQ(model.cells[kEquityClosing].Value, 30000);
}

TEST_F(TrialBalanceColumnsTest, CancelOrEscapeEndsTheImportWithNothingChanged) {
  // A copy of every cell, to compare against after each cancelled import.
  const CellTable before = model.cells;
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    bool asked = false;
    WhenOpen<frmTrialBalanceColumns>([&](frmTrialBalanceColumns& chooser) {
      asked = true;
      Choose(chooser, Role::kName, "B  Text");
      Choose(chooser, Role::kDebit, "C  Left");
      Choose(chooser, Role::kCredit, "D  Right");
      if (escape) {
        QTest::keyClick(chooser.RoleBox(Role::kName), Qt::Key_Escape);
      } else {
        QTest::mouseClick(chooser.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
      }
    });
    // The import returns false and, as checked below, asks nothing, changes no cell and writes no
    // mapping file.
    EXPECT_FALSE(ImportTrialBalance(model, profile, nullptr, dir.File("tb.csv")));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
    EXPECT_FALSE(model.ModelChanged);
    // Cells are numbered from 1 to kCellCount.
    for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(model.cells[cell].Value, before[cell].Value) << cell;
    EXPECT_FALSE(std::filesystem::exists(dir.File(kAccountMapFileName)));
  }
}

TEST_F(TrialBalanceColumnsTest, OkWaitsForAChoiceThatReadsAccounts) {
  // The file's headings cannot be placed, so the window can be built from its workbook alone,
  // without the import.
  TrialBalanceRead read = ReadTrialBalanceFile(dir.File("tb.csv"));
  ASSERT_TRUE(read.layoutUnclear);
  // With column A as the names and B as the debit, each of the six rows has a name such as
  // "Turnover" where an amount should be, so none reads: row 2 is named and "5 more" counts the
  // rest. With D as a balance, only Turnover and Retained earnings have a value there, giving
  // 90,000 + 20,000 = 110,000 of debits. Row 7 is the last row, so nothing lies under it.
  const struct {
    const char* what;
    int name, debit, credit, balance, headerRow;  // columns from zero, -1 none; the header row from one
    const char* says;                             // the start of what the window says the choice reads
  } cases[] = {
      {"nothing chosen", -1, -1, -1, -1, 1, "Choose the column that holds the accounts' names."},
      {"no amounts", 1, -1, -1, -1, 1, "Choose the amounts"},
      {"a debit without its credit", 1, 2, -1, -1, 1, "Choose both a Debit and a Credit column"},
      {"one column twice", 1, 1, 3, -1, 1, "Column B is chosen twice."},
      {"no account under the header", 1, 2, 3, -1, 7, "No accounts are read under row 7."},
      {"the names as the amounts", 0, 1, 3, -1, 1,
       "No accounts are read under row 1. Not read: row 2 (4000): the debit "
       "'Turnover' is not an amount, and 5 more."},
      {"debit and credit", 1, 2, 3, -1, 1, "Reads 6 accounts: debits 110,000.00, credits 110,000.00"},
      {"a balance", 1, -1, -1, 3, 1, "Reads 2 accounts: debits 110,000.00, credits 0.00"},
  };
  frmTrialBalanceColumns chooser(read.workbook);
  chooser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    chooser.HeaderRowBox()->setValue(c.headerRow);
    const std::pair<Role, int> choice[] = {
        {Role::kName, c.name}, {Role::kDebit, c.debit}, {Role::kCredit, c.credit}, {Role::kBalance, c.balance}};
    for (const auto& [role, column] : choice) {
      // findData picks the entry for the column number, with -1 standing for none.
      chooser.RoleBox(role)->setCurrentIndex(chooser.RoleBox(role)->findData(column));
    }
    EXPECT_TRUE(Reads(chooser).startsWith(c.says)) << Reads(chooser).toStdString();
    const bool reads = Reads(chooser).startsWith("Reads");
    EXPECT_EQ(Ok(chooser)->isEnabled(), reads);
    // A choice that reads also yields the accounts; one that does not yields none.
    EXPECT_EQ(chooser.Balance().accounts.empty(), !reads);
    // Enter presses OK only when OK can be pressed.
    QTest::keyClick(chooser.RoleBox(Role::kName), Qt::Key_Return);
    // Enter accepts only a choice that reads; otherwise the result stays Rejected.
    EXPECT_EQ(chooser.result(), reads ? QDialog::Accepted : QDialog::Rejected);
    // Accepting hides the window, so the result is reset and the window shown again for the next
    // case.
    chooser.setResult(QDialog::Rejected);
    chooser.show();
  }
}

TEST_F(TrialBalanceColumnsTest, TheChoiceStartsFromWhatTheFileNamesAndFollowsTheHeaderRow) {
  // A title block, then a header naming the accounts but not the amounts.
  testing::WriteFileBytes(dir.File("named.csv"),
                          "Harbour Lane Bakery\nTrial balance at 31 December\n\nAccount Name,Left,Right\n"
                          "Turnover,,\"90,000.00\"\nRent and rates,\"90,000.00\",\n");
  TrialBalanceRead read = ReadTrialBalanceFile(dir.File("named.csv"));
  ASSERT_TRUE(read.layoutUnclear);
  frmTrialBalanceColumns chooser(read.workbook);
  chooser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  if (const char* shot = std::getenv("KELDRAY_SHOT")) chooser.grab().save(QString(shot) + "-named.png");
  EXPECT_TRUE(chooser.findChild<QLabel*>("lblMissing")->text().startsWith("The accounts' names were found (row 4)"));
  // The heading row is found at row 4, under the title block, and the name column from its
  // "Account Name". The preview's current row 3 counts from zero, and that row's headings are
  // bold.
  EXPECT_EQ(chooser.HeaderRowBox()->value(), 4);
  EXPECT_EQ(chooser.RoleBox(Role::kName)->currentText(), "A  Account Name");
  EXPECT_EQ(chooser.Preview()->currentRow(), 3);
  EXPECT_TRUE(chooser.Preview()->item(3, 1)->font().bold());

  // Another header row, chosen in the preview: the entries take its texts, the choices stay.
  chooser.Preview()->setCurrentCell(1, 0);
  // Choosing row 2 in the preview sets the header row box to 2.
  EXPECT_EQ(chooser.HeaderRowBox()->value(), 2);
  EXPECT_EQ(chooser.RoleBox(Role::kName)->currentText(), "A  Trial balance at 31 December");
  // Row 2 has nothing in column B, so B's entry shows the letter alone. The name choice stays on
  // column A but takes row 2's text.
  EXPECT_EQ(chooser.RoleBox(Role::kDebit)->itemText(2), "B");
  // The old header row loses its bold.
  EXPECT_FALSE(chooser.Preview()->item(3, 1)->font().bold());
}

TEST_F(TrialBalanceColumnsTest, AWorkbookOfSeveralSheetsOffersThemAll) {
  // cell and row build OpenDocument spreadsheet XML. The workbook's first sheet, Notes, holds one
  // cell, and the second, Books, holds a header and two accounts.
  auto cell = [](const char* text) {
    return std::string("<table:table-cell office:value-type=\"string\"><text:p>") + text +
           "</text:p></table:table-cell>";
  };
  auto row = [](const std::string& cells) { return "<table:table-row>" + cells + "</table:table-row>"; };
  const std::string notes =
      "<table:table table:name=\"Notes\">" + row(cell("Exported from the ledger")) + "</table:table>";
  const std::string books = "<table:table table:name=\"Books\">" + row(cell("Text") + cell("Sum")) +
                            row(cell("Turnover") + cell("-90")) + row(cell("Rent") + cell("90")) + "</table:table>";
  testing::WriteZip(dir.File("tb.ods"), testing::OdsParts(notes + books));
  TrialBalanceRead read = ReadTrialBalanceFile(dir.File("tb.ods"));
  ASSERT_TRUE(read.layoutUnclear) << read.error;

  frmTrialBalanceColumns chooser(read.workbook);
  chooser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  if (const char* shot = std::getenv("KELDRAY_SHOT")) chooser.grab().save(QString(shot) + "-sheets.png");
  // Two sheets make the sheet box appear, starting on the first sheet.
  ASSERT_FALSE(chooser.SheetBox()->isHidden());
  ASSERT_EQ(chooser.SheetBox()->count(), 2);
  EXPECT_EQ(chooser.SheetBox()->currentText(), "Notes");
  EXPECT_EQ(chooser.Preview()->columnCount(), 1);
  // Choosing Books rebuilds the preview with its two columns.
  chooser.SheetBox()->setCurrentIndex(1);
  EXPECT_EQ(chooser.Preview()->columnCount(), 2);
  EXPECT_EQ(chooser.Preview()->item(1, 0)->text(), "Turnover");
  Choose(chooser, Role::kName, "A  Text");
  Choose(chooser, Role::kBalance, "B  Sum");
  EXPECT_TRUE(Ok(chooser)->isEnabled());
  EXPECT_EQ(chooser.Balance().sheet, "Books");
  ASSERT_EQ(chooser.Balance().accounts.size(), 2u);
  // A balance of -90 is read as an amount of -90.
  EXPECT_DOUBLE_EQ(chooser.Balance().accounts[0].amount, -90);
}

TEST_F(TrialBalanceColumnsTest, HelpOpensTheTrialBalancePage) {
  // Serves help from the data folder's help pages for the rest of the test.
  HelpService service(QString::fromStdString(std::string(KELDRAY_DATA) + "/help"));
  TrialBalanceRead read = ReadTrialBalanceFile(dir.File("tb.csv"));
  frmTrialBalanceColumns chooser(read.workbook);
  chooser.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
  chooser.RoleBox(Role::kDebit)->setFocus();
  QTest::keyClick(chooser.RoleBox(Role::kDebit), Qt::Key_F1);
  ASSERT_NE(service.Window(), nullptr);
  EXPECT_EQ(service.Window()->CurrentTopic(), help::kTrialBalance);
  // Moves the viewer to topic 0 first, so the check after the Help button can only pass if the
  // button shows the page again.
  service.Window()->ShowTopic(0);
  QTest::mouseClick(chooser.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
  EXPECT_EQ(service.Window()->CurrentTopic(), help::kTrialBalance);
  EXPECT_TRUE(service.Window()->Page()->toPlainText().contains("which column is which"));

  // The review that follows answers F1 with the same page.
  Choose(chooser, Role::kName, "B  Text");
  Choose(chooser, Role::kDebit, "C  Left");
  Choose(chooser, Role::kCredit, "D  Right");
  DataEntryAdvisor advisor;
  advisor.ReadAdvisorSections(profile, model.cells, host);
  // The review gets the chooser's accounts, mapped by an advisor whose sections are read from the
  // profile.
  frmTrialBalance review(chooser.Balance(), MapTrialBalance(chooser.Balance(), AccountMapper(advisor, model.cells)),
                         model.cells);
  chooser.hide();
  review.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&review));
  // Moved away again, so the review's F1 must show the page itself.
  service.Window()->ShowTopic(0);
  QTest::keyClick(review.FieldBox(0), Qt::Key_F1);
  EXPECT_EQ(service.Window()->CurrentTopic(), help::kTrialBalance);
}

}  // namespace
}  // namespace keldray
