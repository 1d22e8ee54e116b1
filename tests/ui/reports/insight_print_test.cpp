// Printing the Bridge and Sensitivity windows: their "&Print" button, and the page each makes.

#include <gtest/gtest.h>

#include <QDate>
#include <QHeaderView>
#include <QScrollArea>
#include <QTableWidget>

#include "model/calculation.h"
#include "reports/poppler.h"
#include "reports/print_fixture.h"
#include "ui/insight/bridge_window.h"
#include "ui/insight/insight_charts.h"
#include "ui/app/insight_windows.h"
#include "ui/insight/sensitivity_window.h"
#include "ui/reports/insight_page.h"

namespace keldray {
namespace {

// Builds on PrintTest's window and print dialog. It creates the insight windows and sets the
// caption that the pages are expected to show.
class InsightPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    CreateInsightWindows(host, window);
    host.SetModelCaption("Keldray - WHOLE.FIN");
  }
  void TearDown() override {
    // Hides both insight windows, so none stays shown after the test.
    for (QWidget* w : {static_cast<QWidget*>(bridge()), static_cast<QWidget*>(sensitivity())}) w->hide();
  }

  frmBridge* bridge() { return &window.Windows().Get<frmBridge>(); }
  frmSensitivity* sensitivity() { return &window.Windows().Get<frmSensitivity>(); }

  // The model in memory differs from the one on screen in a driver of seven groups.
  void DifferInSevenGroups() {
    // Sets an undo point, then adds 1 to each of seven driver cells. Recalculate must return 0,
    // and every cell is then shown.
    model().SaveUndoPoint(true);
    for (int cell : {kRevenuePriceIncreasePct, kFixedCOGS, kFixedExpenses, kDebtorsDays, kFixedAssets, kTaxPct,
                     kDividendPerShare}) {
      model().cells[cell].Value += 1;
    }
    ASSERT_EQ(Recalculate(model().cells), 0);
    model().ShowAllCells();
  }

  // Shows the window, then settles it so that it is measured and grabbed only after it has been
  // laid out.
  void Open(InsightWindow* insight) {
    insight->show();
    Settle();
  }

  // The page as a picture at the window's own scale.
  static QImage Picture(const InsightPage& page) {
    // The image is the page's own size and is filled white first, so anything left unpainted reads
    // as blank paper.
    QImage image(page.Size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Paint(painter);
    return image;
  }

  // Whether there is text (dark pixels) in the area.
  static bool Inked(const QImage& image, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        // A pixel with qGray below 100 of 255 counts as text, and the first such pixel ends the
        // scan.
        if (qGray(image.pixel(x, y)) < 100) return true;
      }
    }
    return false;
  }

  // What a print may change for a moment.
  static std::vector<std::string> State(InsightWindow* insight) {
    std::vector<std::string> state;
    for (QWidget* w : insight->findChildren<QWidget*>()) {
      if (w->parentWidget() != insight) continue;
      state.push_back(w->objectName().toStdString() + (w->isHidden() ? " hidden " : " shown ") +
                      std::to_string(w->x()) + "," + std::to_string(w->y()) + " " + std::to_string(w->width()) + "x" +
                      std::to_string(w->height()));
    }
    state.push_back("scrolled to " + std::to_string(insight->LongPart()->verticalScrollBar()->value()));
    return state;
  }
};

// The page must be as tall as the window plus the chart's full height and both frames, minus the
// scroll area's height. While the page exists it must show the model name and hide every command
// button. Once it is gone, State must match its earlier value.
TEST_F(InsightPrintTest, TheSensitivityPageShowsTheWholeTornadoAndLeavesTheButtonsOut) {
  Open(sensitivity());
  auto* scroll = qobject_cast<QScrollArea*>(sensitivity()->LongPart());
  ASSERT_NE(scroll, nullptr);
  QWidget* chart = scroll->widget();
  ASSERT_GT(chart->height(), scroll->viewport()->height()) << "the example must need scrolling";
  // A nonzero scroll position, so that State can show whether printing restores it.
  scroll->verticalScrollBar()->setValue(40);
  const std::vector<std::string> before = State(sensitivity());
  const QImage window = sensitivity()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect place = scroll->geometry();

  QImage printed;
  {
    const InsightPage page(*sensitivity());
    const int frame = 2 * scroll->frameWidth();
    EXPECT_EQ(page.Size(),
              QSize(sensitivity()->width(), sensitivity()->height() + chart->height() + frame - scroll->height()));
    EXPECT_TRUE(sensitivity()->ModelName()->isVisible());
    printed = Picture(page);
    EXPECT_EQ(sensitivity()->ModelName()->text(), "Keldray - WHOLE.FIN");
    for (QWidget* button : sensitivity()->Commands()) EXPECT_TRUE(button->isHidden());
  }
  EXPECT_EQ(State(sensitivity()), before);

  // Above the chart the page is the window; the chart is there from its first row to its last.
  const QRect above(0, 0, window.width(), place.top());
  EXPECT_EQ(printed.copy(above), window.copy(above));
  auto* tornado = qobject_cast<TornadoChart*>(chart);
  const int last = int(tornado->Bars().size()) - 1;
  ASSERT_GT(last, 0);
  // Row rectangles are in chart coordinates. They are shifted by the scroll area's top-left plus a
  // small frame offset to land on the page, and the row must lie below the window's visible part.
  const QRect lastRow = tornado->RowRect(last).translated(place.topLeft() + QPoint(2, scroll->frameWidth()));
  ASSERT_GT(lastRow.top(), place.bottom());
  EXPECT_TRUE(Inked(printed, QRect(lastRow.topLeft(), QSize(120, lastRow.height())))) << "no last driver";
  // Below it, the model's name where the buttons were, and no button.
  const QRect bottom(0, printed.height() - (window.height() - place.bottom() - 1), window.width(),
                     window.height() - place.bottom() - 1);
  EXPECT_NE(printed.copy(bottom), window.copy(QRect(0, place.bottom() + 1, window.width(), bottom.height())));
}

// With seven groups changed, the bridge table has nine rows and needs scrolling. The page must be
// taller by the table's full height minus its shown height. The text of row 8 must be inked on the
// page below where the window's table ends.
TEST_F(InsightPrintTest, TheBridgePageShowsEveryRowOfTheTable) {
  DifferInSevenGroups();
  Open(bridge());
  ASSERT_EQ(bridge()->Figures().groups.size(), 7u);
  auto* table = qobject_cast<QTableWidget*>(bridge()->LongPart());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rowCount(), 9);
  const int rows = table->verticalHeader()->length();
  // Full height: both frames, the header and all the rows, measured as the vertical header's
  // length.
  const int full = 2 * table->frameWidth() + table->horizontalHeader()->height() + rows;
  ASSERT_GT(full, table->height()) << "the table must need scrolling";
  const std::vector<std::string> before = State(bridge());

  QImage printed;
  {
    const InsightPage page(*bridge());
    EXPECT_EQ(page.Size().height(), bridge()->height() + full - table->height());
    printed = Picture(page);
  }
  EXPECT_EQ(State(bridge()), before);
  // The last row of the table is on the page: its text lies below where the window cuts the table.
  const int lastRowTop =
      table->geometry().top() + table->frameWidth() + table->horizontalHeader()->height() + rows - table->rowHeight(8);
  ASSERT_GT(lastRowTop, table->geometry().bottom());
  EXPECT_TRUE(Inked(printed, QRect(table->geometry().left() + 4, lastRowTop, 120, table->rowHeight(8))))
      << "no text in the table's last row";
}

// Runs only when no printer is installed. The scripted printer dialog sets two copies, so printing
// the bridge must give two near-identical pages with colour. A second print, into a missing
// folder, must show one message naming it and create no file. It must also leave the first PDF and
// show the command buttons again.
TEST_F(InsightPrintTest, PrintWritesThePagesIntoANamedPdfAndAFailureSaysWhy) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  dialog->printerDialog = [](QPrinter& printer) {
    printer.setCopyCount(2);
    return true;
  };
  ASSERT_TRUE(dialog->Setup());
  DifferInSevenGroups();
  Open(bridge());
  auto* print = bridge()->findChild<QPushButton*>(QStringLiteral("cmdBR_1"));
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), "&Print");

  const std::string path = folder.File("bridge.pdf");
  host.chosenFiles = {path};
  print->click();
  // The host records the one save dialog shown, with its title and the proposed file name.
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].title, "Print to PDF");
  EXPECT_EQ(host.dialogs[0].fileName, "Keldray Bridge.pdf");
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  const testing::PdfPages pages(path);
  ASSERT_EQ(pages.Count(), 2);  // the copies of the setup
  EXPECT_LT(testing::Difference(pages.pages[0], pages.pages[1]), 0.005);
  EXPECT_GT(testing::ColouredPixels(pages.pages[0]), 0);  // the bars in the window's colours
  EXPECT_FALSE(dialog->isVisible());

  // A PDF that cannot be written: the reason is shown, and the file there stays as it was.
  const std::string blocked = folder.File("no such folder/bridge.pdf");
  host.chosenFiles = {blocked};
  sensitivity()->show();
  Settle();
  sensitivity()->findChild<QPushButton*>(QStringLiteral("cmdSN_1"))->click();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.LastText().find("no such folder"), std::string::npos) << host.LastText();
  EXPECT_FALSE(std::filesystem::exists(blocked));
  EXPECT_EQ(testing::PdfPages(path).Count(), 2);
  EXPECT_FALSE(sensitivity()->Commands()[0]->isHidden());
}

// For each window, collects the table cells that contain a digit and prints the window to a PDF.
// The PDF's Title must be the model title, and page 1 must hold the title, "printed " with today's
// date, and at least 95% of the figures. Each picture must cover under a twentieth of the page,
// and the file must be at most 150 KB.
TEST_F(InsightPrintTest, TheBridgeAndSensitivityPagesAreTextWithTheModelsDetails) {
  DifferInSevenGroups();
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  for (InsightWindow* insight : {static_cast<InsightWindow*>(bridge()), static_cast<InsightWindow*>(sensitivity())}) {
    SCOPED_TRACE(insight->objectName().toStdString());
    Open(insight);
    QStringList figures;
    if (auto* table = qobject_cast<QTableWidget*>(insight->LongPart())) {
      for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
          const QString text = table->item(r, c) ? table->item(r, c)->text().trimmed() : QString();
          if (text.contains(QRegularExpression(QStringLiteral("[0-9]")))) figures << text;
        }
      }
      // The table has at least one figure per row, so the 95% check below has figures to look for.
      EXPECT_GE(figures.size(), table->rowCount());
    }
    const std::string path = folder.File("insight.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    QString error;
    ASSERT_TRUE(dialog->Reports().PrintInsight(printer, *insight, 1, &error)) << error.toStdString();

    EXPECT_EQ(testing::PdfInfo(path, QStringLiteral("Title")), QString::fromStdString(model().ModelTitle));
    const QString text = testing::PageText(path, 1);
    for (const QString& detail : {QString::fromStdString(model().ModelTitle), QStringLiteral("printed ") + today}) {
      EXPECT_TRUE(text.contains(detail)) << detail.toStdString();
    }
    qsizetype found = 0;
    for (const QString& figure : figures) found += text.contains(figure) ? 1 : 0;
    EXPECT_GE(double(found), 0.95 * double(figures.size())) << found << " of " << figures.size();
    const QSizeF page = testing::PageInches(path, 1);
    for (const testing::PdfPicture& picture : testing::Pictures(path)) {
      // Every picture is small, so the page is mostly text rather than one image of the window.
      EXPECT_LT(picture.widthInches * picture.heightInches, page.width() * page.height() / 20);
    }
    EXPECT_LE(std::filesystem::file_size(path), 150u * 1024);
    insight->hide();
  }
}

}  // namespace
}  // namespace keldray
