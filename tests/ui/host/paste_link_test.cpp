// Boxes that follow a spreadsheet cell, in the real main window: documents made and saved again by
// LibreOffice, linked through the clipboard as Calc offers a cell and as people write a reference.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "files/model_document.h"
#include "on_screen.h"
#include "scripted_host.h"
#include "services/document_watcher.h"
#include "support/calc.h"
#include "support/temp_dir.h"
#include "ui/chart/main_window.h"
#include "ui/dialogs/links_dialog.h"
#include "ui/host/cell_box.h"
#include "ui/host/link_follower.h"
#include "ui/views/accounts_window.h"
#include "ui/views/view_windows.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// Longer than any save and watch takes on a loaded machine: the boxes follow well within it.
constexpr int kFollowMs = 20'000;

class PasteLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateViewWindows(host, window);
    testing::ShowWholeModel(model(), window);
    window.Views().ToggleView(kViewDuPont);
    ASSERT_TRUE(testing::ShowActive(window));
    // A saved model: names without a folder are taken from its folder.
    model().ModelPath = folder.File("plan.FIN");
    ASSERT_TRUE(SaveModel(model(), false));
  }
  Model& model() { return host.model(); }
  CellBox* Enter(int cell) {
    CellBox* box = window.Box(model().cells[cell].BoxFA);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    return box;
  }
  // LibreOffice writes the document from a .csv (its one sheet takes the file's name), in a
  // folder of its own; it is then renamed over the linked one, as a spreadsheet's save does.
  void SaveThroughCalc(const std::string& name, const std::string& rows) {
    const fs::path target = folder.Path() / name;
    const fs::path stage = folder.Path() / "stage";
    fs::create_directories(stage);
    const std::string csv = (stage / target.stem()).string() + ".csv";
    testing::WriteFileBytes(csv, rows);
    ASSERT_TRUE(calc.Convert({csv}, target.extension().string().substr(1), stage.string()));
    fs::rename(stage / target.filename(), target);
  }
  // What Calc puts on the clipboard for a copied cell (recorded from Calc once), naming this
  // document and cell in place of the recorded ones.
  static void CopyCalcCell(const std::string& document, const std::string& item) {
    QByteArray recorded = QByteArray::fromStdString(
        testing::ReadFileBytes(std::string(KELDRAY_TEST_DATA) + "/calc_link/actuals_ods.bin"));
    QList<QByteArray> parts = recorded.split('\0');
    ASSERT_GE(parts.size(), 4);
    parts[1] = QByteArray::fromStdString(document);
    parts[2] = QByteArray::fromStdString(item);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-openoffice-link;windows_formatname=\"Link\""), parts.join('\0'));
    data->setText(QStringLiteral("1234"));
    QApplication::clipboard()->setMimeData(data);
  }
  bool Underlined(int cell) { return window.Box(model().cells[cell].BoxFA)->font().underline(); }

  testing::TempDir folder;
  testing::Calc calc;
  testing::ScriptedHost host;
  frmDuPont window{host};
};

TEST_F(PasteLinkTest, BoxesFollowDocumentsThatLibreOfficeSavesAgain) {
  if (!testing::Calc::Installed()) GTEST_SKIP() << "LibreOffice Calc is not installed";
  SaveThroughCalc("actuals.ods", "Item,Amount\nUnits,12\nPrice,3.5\nRevenue,1234\n");
  SaveThroughCalc("budget.xlsx", "Item,Amount\nFixed,250\n");

  // Calc's own link format, with Ctrl+Shift+V in the box.
  CopyCalcCell(folder.File("actuals.ods"), "actuals.B4");
  QTest::keyClick(Enter(kRevenue), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  // A text reference by the Edit menu, named from the model's folder.
  QApplication::clipboard()->setText(QStringLiteral("budget.xlsx#budget!B2"));
  Enter(kFixedCOGS);
  window.PrepareMenu("mnuEdit");
  ASSERT_TRUE(window.Action("mnuEditPasteLink")->isEnabled());
  window.Action("mnuEditPasteLink")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(host.messages.empty()) << host.LastText();
  EXPECT_EQ(model().cells[kRevenue].Value, 1234);
  EXPECT_EQ(model().cells[kFixedCOGS].Value, 250);
  EXPECT_TRUE(Underlined(kRevenue));
  EXPECT_TRUE(Underlined(kFixedCOGS));
  EXPECT_FALSE(Underlined(kVariableCOGS));
  window.Box(0)->setFocus();  // away from the linked boxes, as a person who goes on working

  SaveThroughCalc("actuals.ods", "Item,Amount\nUnits,12\nPrice,3.5\nRevenue,1500\n");
  QTRY_COMPARE_WITH_TIMEOUT(model().cells[kRevenue].Value, 1500.0, kFollowMs);
  SaveThroughCalc("budget.xlsx", "Item,Amount\nFixed,275\n");
  QTRY_COMPARE_WITH_TIMEOUT(model().cells[kFixedCOGS].Value, 275.0, kFollowMs);
  EXPECT_EQ(window.Box(model().cells[kFixedCOGS].BoxFA)->text(), QStringLiteral("275"));
  EXPECT_TRUE(host.messages.empty()) << host.LastText();

  // Each save came in as an entry of its own: Undo takes back the last one only.
  ASSERT_TRUE(model().UndoEnabled);
  window.Action("mnuEditUndo")->trigger();
  EXPECT_EQ(model().cells[kFixedCOGS].Value, 250);
  EXPECT_EQ(model().cells[kRevenue].Value, 1500);

  // The document deleted: the link closes, the figure stays.
  fs::remove(folder.Path() / "actuals.ods");
  QTRY_VERIFY_WITH_TIMEOUT(!Underlined(kRevenue), kFollowMs);
  EXPECT_EQ(FindLink(model().Links, kRevenue), nullptr);
  EXPECT_EQ(model().cells[kRevenue].Value, 1500);
  EXPECT_TRUE(Underlined(kFixedCOGS));

  // Typing into a linked box breaks its link before the key counts.
  CellBox* fixed = Enter(kFixedCOGS);
  QTest::keyClick(fixed, Qt::Key_3);
  EXPECT_FALSE(Underlined(kFixedCOGS));
  EXPECT_TRUE(model().Links.empty());
}

TEST_F(PasteLinkTest, LinkedFiguresAreUnderlinedInTheViewsAndListedInTheLinksDialog) {
  testing::WriteFileBytes(folder.File("actuals.csv"), "Revenue,1800\nFixed,300\n");
  QApplication::clipboard()->setText(QStringLiteral("actuals.csv#B1"));
  host.handlers().PasteLink(Enter(kRevenue));
  QApplication::clipboard()->setText(QStringLiteral("'file://%1'#$actuals.B2").arg(QString::fromStdString(folder.File("actuals.csv"))));
  host.handlers().PasteLink(Enter(kFixedCOGS));
  ASSERT_TRUE(host.messages.empty()) << host.LastText();
  ASSERT_EQ(model().Links.size(), 2u);

  window.Action("mnuViewAccounts")->trigger();
  auto& accounts = window.Windows().Get<frmAccounts>();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&accounts));
  ASSERT_NE(accounts.BoxForCell(kRevenue), nullptr);
  EXPECT_TRUE(accounts.BoxForCell(kRevenue)->font().underline());
  EXPECT_FALSE(accounts.BoxForCell(kVariableCOGS)->font().underline());

  window.PrepareMenu("mnuFile");
  EXPECT_TRUE(window.Action("mnuFileLinks")->isEnabled());
  LinksDialog dialog(host, &window);
  QTableWidget* table = dialog.Table();
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Revenue"));
  EXPECT_EQ(table->item(0, 1)->text(), QString::fromStdString(folder.File("actuals.csv")));
  EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("B1"));
  EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("1,800"));
  EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("actuals!B2"));
  EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("Following"));

  // Update Now reads the chosen link; Break ends it, the figure kept.
  testing::WriteFileBytes(folder.File("actuals.csv"), "Revenue,1900\nFixed,300\n");
  table->selectRow(0);
  dialog.findChild<QPushButton*>(QStringLiteral("cmdLinksUpdate"))->click();
  EXPECT_EQ(model().cells[kRevenue].Value, 1900);
  EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("1,900"));
  dialog.findChild<QPushButton*>(QStringLiteral("cmdLinksBreak"))->click();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Fixed COGS"));
  EXPECT_FALSE(Underlined(kRevenue));
  EXPECT_FALSE(accounts.BoxForCell(kRevenue)->font().underline());
  EXPECT_EQ(model().cells[kRevenue].Value, 1900);

  // A figure pasted into a linked box ends its link as typing does; here in the Accounts view.
  QApplication::clipboard()->setText(QStringLiteral("320"));
  CellBox* fixed = accounts.BoxForCell(kFixedCOGS);
  fixed->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(fixed->hasFocus());
  host.handlers().Paste(fixed);
  EXPECT_EQ(model().cells[kFixedCOGS].Value, 320);
  EXPECT_TRUE(model().Links.empty());
  EXPECT_FALSE(Underlined(kFixedCOGS));
  EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(PasteLinkTest, TheEditMenuOffersPasteLinkAndAFailureSaysWhyWithTheClipboardsText) {
  const QAction* pasteLink = window.Action("mnuEditPasteLink");
  EXPECT_TRUE(pasteLink->isVisible());
  EXPECT_EQ(pasteLink->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));

  QApplication::clipboard()->setText(QStringLiteral("nowhere.ods#Sheet1!B4"));
  CellBox* revenue = Enter(kRevenue);
  const QString before = revenue->text();
  host.handlers().PasteLink(revenue);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray Error");
  EXPECT_EQ(host.LastText(), "Paste Link Failed - no such file\nnowhere.ods#Sheet1!B4");
  EXPECT_EQ(revenue->text(), before);
  EXPECT_FALSE(Underlined(kRevenue));

  // A calculated box follows nothing: the command is not offered there.
  Enter(kReturnOnCapitalEmployedPct);
  window.PrepareMenu("mnuEdit");
  EXPECT_FALSE(pasteLink->isEnabled());
}

TEST_F(PasteLinkTest, TheWatcherSeesAWriteAndRenameSaveAndADeletion) {
  const std::string path = folder.File("book.csv");
  testing::WriteFileBytes(path, "1\n");
  DocumentWatcher watcher;
  QSignalSpy saved(&watcher, &DocumentWatcher::Saved);
  QSignalSpy gone(&watcher, &DocumentWatcher::Gone);
  watcher.Watch({QString::fromStdString(path)});
  testing::WriteFileBytes(path + ".tmp", "2\n");
  fs::rename(path + ".tmp", path);
  QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, kFollowMs);
  // The same file saved again in place is a save too.
  testing::WriteFileBytes(path, "30\n");
  QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 2, kFollowMs);
  fs::remove(path);
  QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, kFollowMs);
  EXPECT_EQ(gone.at(0).at(0).toString(), QString::fromStdString(path));
}

}  // namespace
}  // namespace keldray
