// The trial balance review window as a person works it: the rows to look at first and marked, a
// field chosen from a drop-down, the totals following, Build; and the whole import from the file to
// the model and the mapping file kept beside the books.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "advisor/account_mapping.h"
#include "files/model_document.h"
#include "files/profile.h"
#include "files/trial_balance.h"
#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "ui/dialogs/trial_balance_dialog.h"
#include "ui/dialogs/trial_balance_import.h"

namespace keldray {
namespace {

// Credits are in parentheses, and amounts carry thousands separators inside quotes. The debits
// 50,000 + 7,000 + 25 + 15,000 + 30,000 + 7,975 and the credits 90,000 + 20,000 both come to
// 110,000, which is why the window shows a difference of 0.00.
constexpr const char* kBooks =
    "Account,Balance\n"
    "Turnover,\"(90,000.00)\"\n"
    "Materials purchased,\"50,000.00\"\n"
    "Stock,\"7,000.00\"\n"
    "Suspense,25.00\n"
    "Retained earnings,\"(20,000.00)\"\n"
    "Trade debtors,\"15,000.00\"\n"
    "Rent and rates,\"30,000.00\"\n"
    "Bank current account,\"7,975.00\"\n";

class TrialBalanceDialogTest : public ::testing::Test {
 protected:
  // A failed read stops the test here and prints the reader's error. The advisor reads its
  // sections from the profile against the model's cells before any mapping is made.
  void SetUp() override {
    testing::WriteFileBytes(dir.File("tb.csv"), kBooks);
    read = ReadTrialBalanceFile(dir.File("tb.csv"));
    ASSERT_TRUE(read.ok()) << read.error;
    advisor.ReadAdvisorSections(profile, model.cells, host);
  }
  // Maps afresh on each call from the advisor and the model's cells, without a kept mapping.
  std::vector<MappedAccount> Mapped() { return MapTrialBalance(read.balance, AccountMapper(advisor, model.cells)); }
  // Rows are not in file order, since the unsure ones come first, so each row is turned back into
  // its account through AccountOfRow. Returns -1 when no row holds the name.
  int RowOf(const frmTrialBalance& window, const char* name) {
    for (int row = 0; row < int(read.balance.accounts.size()); ++row) {
      if (window.Accounts()[std::size_t(window.AccountOfRow(row))].account.name == name) return row;
    }
    return -1;
  }

  testing::TempDir dir;
  testing::RecordingHost host;
  // Built after host, which it takes, because members are constructed in declaration order.
  Model model{host};
  Profile profile{std::string(KELDRAY_DATA) + "/KELDRAY.INI"};
  DataEntryAdvisor advisor;
  TrialBalanceRead read;
};

TEST_F(TrialBalanceDialogTest, TheUnsureRowsComeFirstAndAChosenFieldMovesTheTotals) {
  frmTrialBalance window(read.balance, Mapped(), model.cells);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* table = window.findChild<QTableWidget*>("grdAccounts");
  auto* totals = window.findChild<QTableWidget*>("grdFieldTotals");
  ASSERT_TRUE(table && totals);

  // "Stock" is shares or inventory: the window asks, at the top; Suspense follows, in no field.
  EXPECT_EQ(table->item(0, 1)->text(), "Stock");
  EXPECT_EQ(table->item(0, 5)->text(), frmTrialBalance::kMarkReview);
  const int suspense = RowOf(window, "Suspense");
  EXPECT_EQ(table->item(suspense, 5)->text(), frmTrialBalance::kMarkNoField);
  EXPECT_EQ(window.FieldBox(suspense)->currentText(), "(none)");
  EXPECT_NE(window.findChild<QLabel*>("lblBalance")->text().indexOf("Difference 0.00"), -1);
  EXPECT_NE(window.findChild<QLabel*>("lblDerived")->text().indexOf("Net Debt Opening"), -1);

  QComboBox* stock = window.FieldBox(0);
  const int rawMaterials = stock->findText("Raw Materials");
  // findText gives -1 for a missing entry, and setting that index would leave nothing selected.
  ASSERT_GE(rawMaterials, 0);
  // Choosing a field is the whole confirmation: the mark, the account's cell and its confirmed
  // flag all follow from this one change.
  stock->setCurrentIndex(rawMaterials);
  EXPECT_EQ(table->item(0, 5)->text(), frmTrialBalance::kMarkConfirmed);
  const MappedAccount& chosen = window.Accounts()[std::size_t(window.AccountOfRow(0))];
  EXPECT_EQ(chosen.cell, kRawMaterials);
  EXPECT_TRUE(chosen.confirmed);
  bool listed = false;
  for (int row = 0; row < totals->rowCount(); ++row) {
    if (totals->item(row, 0)->text() == "Raw Materials") {
      listed = true;
      EXPECT_EQ(totals->item(row, 1)->text(), "7,000.00");
    }
  }
  EXPECT_TRUE(listed);
  window.grab().save(QString::fromStdString(dir.File("review.png")));
  // The picture is saved to the temporary folder each time; KELDRAY_SHOT names a second place to
  // save it.
  if (const char* shot = std::getenv("KELDRAY_SHOT")) window.grab().save(shot);

  QTest::mouseClick(window.findChild<QPushButton*>("cmdBuild"), Qt::LeftButton);
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(TrialBalanceDialogTest, TheImportBuildsTheModelAndKeepsTheMappingBesideTheBooks) {
  // The person sets Stock to Finished Goods and presses Build; Yes keeps the mapping.
  QTimer::singleShot(0, [] {
    auto* window = qobject_cast<frmTrialBalance*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    QComboBox* stock = window->FieldBox(0);
    stock->setCurrentIndex(stock->findText("Finished Goods"));
    QTest::mouseClick(window->findChild<QPushButton*>("cmdBuild"), Qt::LeftButton);
  });
  host.answers = {Answer::Yes};
  // A fresh model, so the values checked below come from this import.
  NewModel(model);
  ASSERT_TRUE(ImportTrialBalance(model, profile, nullptr, dir.File("tb.csv")));
  EXPECT_FALSE(model.DataEntryMode);
  EXPECT_DOUBLE_EQ(model.cells[kFinishedGoods].Value, 7000);
  EXPECT_DOUBLE_EQ(model.cells[kRevenue].Value, 90000);
  // Revenue 90,000 less materials 50,000 and rent 30,000 gives 10,000. Added to the 20,000
  // retained earnings, that makes the closing equity of 30,000.
  EXPECT_DOUBLE_EQ(model.cells[kNetIncome].Value, 10000);
  EXPECT_DOUBLE_EQ(model.cells[kEquityClosing].Value, 30000);
  const std::string map = testing::ReadFileBytes(dir.File(kAccountMapFileName));
  // The mapping file is read from the folder that holds tb.csv. Its row for Stock is three quoted
  // fields: an empty first field, the account's name and the chosen field.
  EXPECT_NE(map.find("\"\",\"Stock\",\"Finished Goods\""), std::string::npos) << map;

  // Next period: the kept mapping answers; nothing is left to look at.
  const std::vector<MappedAccount> again =
      MapTrialBalance(read.balance, AccountMapper(advisor, model.cells), &*[&] {
        // Static, so the pointer handed to MapTrialBalance still points at the map after the
        // lambda returns; the &* around the call yields that same pointer.
        static AccountMap kept;
        kept = ReadAccountMap(dir.File(kAccountMapFileName), model.cells).map;
        return &kept;
      }());
  for (const MappedAccount& a : again) EXPECT_FALSE(a.NeedsReview()) << a.account.name;
}

}  // namespace
}  // namespace keldray
