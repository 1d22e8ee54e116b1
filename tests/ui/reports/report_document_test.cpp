// The reports read as documents: their text, pictures, size and colours as a PDF reader finds them.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <set>

#include "files/model_document.h"
#include "files/places.h"
#include "model/cell_display.h"
#include "reports/poppler.h"
#include "reports/print_fixture.h"
#include "ui/reports/print_changes.h"

namespace keldray {
namespace {

// This is the largest size allowed for a one-page report PDF: 150 × 1024 = 153600 bytes.
constexpr double kMostBytesAPage = 150 * 1024;
constexpr int kGreyTolerance = 8;  // of 255, between a pixel's strongest and weakest colour

class ReportDocumentTest : public PrintTest {
 protected:
  // The window each of the first three reports shows.
  QWidget* Client(int report) {
    // Any report other than Du Pont or Accounts falls through to the Critical window. The tests
    // call this only for the first three reports.
    switch (report) {
      case kDuPontReport:
        return window.centralWidget();
      case kAccountsReport:
        return accounts();
      default:
        return critical();
    }
  }

  // The figures a window shows in its boxes, as they read there.
  static QStringList Figures(QWidget* client) {
    QStringList figures;
    for (const QLineEdit* box : client->findChildren<QLineEdit*>()) {
      const QString text = box->text().trimmed();
      // A box counts if it is visible within the client, which does not require the window itself
      // to be shown, and its trimmed text has at least one digit.
      if (box->isVisibleTo(client) && text.contains(QRegularExpression(QStringLiteral("[0-9]")))) figures << text;
    }
    return figures;
  }

  static ReportSet Only(int report) {
    // The value-initialised set is all false, and only the given report is ticked.
    ReportSet set{};
    set[size_t(report)] = true;
    return set;
  }
};

bool Inked(const QImage& image, int y) {
  for (int x = 0; x < image.width(); ++x) {
    // Any pixel darker than grey level 245 counts as ink, so near-white edge shading does not.
    if (qGray(image.pixel(x, y)) < 245) return true;
  }
  return false;
}

// The part of a picture with ink on it; on a page, above the footer: the window as drawn.
QRect Drawn(const QImage& image, bool page) {
  // On a page the scan from the bottom first skips the blank margin, then the footer's inked band,
  // then the gap above it, to reach the window's lowest inked row. This assumes the footer is one
  // unbroken band of rows. For a screen grab only the blank rows at the bottom are skipped.
  int bottom = image.height() - 1;
  if (page) {
    while (bottom > 0 && !Inked(image, bottom)) --bottom;  // the bottom margin
    while (bottom > 0 && Inked(image, bottom)) --bottom;   // the footer
  }
  while (bottom > 0 && !Inked(image, bottom)) --bottom;
  int top = 0;
  while (top < bottom && !Inked(image, top)) ++top;
  // left starts at the full width and right at 0, so each inked pixel between top and bottom
  // narrows the box to the outermost ink.
  int left = image.width(), right = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 245) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Two pictures brought to one small size, as grey levels: the mean difference, 0 to 255.
double LayoutDifference(const QImage& a, const QImage& b) {
  // Both pictures are squeezed to 64 × 40 ignoring their aspect, so a screen grab and a page at
  // different resolutions can be compared. If every grey pixel differs by 6, the result is 6.
  const QSize small(64, 40);
  const QImage x = a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
  const QImage y = b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
  double total = 0;
  for (int r = 0; r < small.height(); ++r) {
    for (int c = 0; c < small.width(); ++c) total += std::abs(qGray(x.pixel(c, r)) - qGray(y.pixel(c, r)));
  }
  return total / (small.width() * small.height());
}

TEST_F(ReportDocumentTest, EverySampleReportIsTextWithItsDetailsSmallAndGreyInMono) {
  const QDir samples(QString::fromStdString(ProgramFolder()), QStringLiteral("*.FIN"));
  // Every *.FIN sample in the program folder is printed, and there must be at least ten of them.
  ASSERT_GE(samples.count(), 10u);
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  for (const QString& sample : samples.entryList()) {
    ASSERT_TRUE(OpenModel(model(), samples.filePath(sample).toStdString())) << sample.toStdString();
    window.ShowRevenueIncrease();
    Settle();
    const QString title = QString::fromStdString(model().ModelTitle);
    const QString period = QString::fromStdString(PeriodDisplayFor(model().cells).caption);
    for (int report : {kDuPontReport, kAccountsReport, kCriticalReport}) {
      SCOPED_TRACE(sample.toStdString() + " report " + std::to_string(report));
      const QStringList figures = Figures(Client(report));
      // At least ten figures are required, so the 95% share below means something.
      ASSERT_GE(figures.size(), 10);
      const std::string colour = Print(Only(report), "colour.pdf");
      ASSERT_EQ(testing::PdfInfo(colour, QStringLiteral("Pages")), QStringLiteral("1"));
      EXPECT_EQ(testing::PdfInfo(colour, QStringLiteral("Title")), title);
      EXPECT_TRUE(testing::PdfInfo(colour, QStringLiteral("Creator")).startsWith(QStringLiteral("Keldray 7.")));

      const QString text = testing::PageText(colour, 1);
      // Each page must carry the model's title, its file name, the period caption and "printed "
      // with today's ISO date.
      for (const QString& detail : {title, sample, period, QStringLiteral("printed ") + today}) {
        EXPECT_TRUE(text.contains(detail)) << detail.toStdString();
      }
      // A one-page report has no page numbering; only the target list numbers its pages.
      EXPECT_FALSE(text.contains(QStringLiteral("page 1 of")));
      qsizetype found = 0;
      for (const QString& figure : figures) found += text.contains(figure) ? 1 : 0;
      EXPECT_GE(double(found) / double(figures.size()), 0.95)
          << found << " of " << figures.size() << " figures: " << text.toStdString();
      // Sizes and counts are logged for DEMO1.FIN only, so the log stays short.
      if (sample == QStringLiteral("DEMO1.FIN")) {
        std::printf("[ figures  ] report %d: %lld of %lld found, %lld bytes\n", report, (long long)found,
                    (long long)figures.size(), (long long)std::filesystem::file_size(colour));
      }

      const QSizeF page = testing::PageInches(colour, 1);
      for (const testing::PdfPicture& picture : testing::Pictures(colour)) {
        // Each embedded picture must cover less than a twentieth of the page's area. For a page of
        // 8.5 × 11 inches that is under 93.5 / 20 = 4.675 square inches.
        EXPECT_LT(picture.widthInches * picture.heightInches, page.width() * page.height() / 20);
      }
      EXPECT_LE(double(std::filesystem::file_size(colour)), kMostBytesAPage);

      const std::string mono = Print(Only(report), "mono.pdf", 1, false, true);
      // At 40 dots an inch the page is small enough to scan quickly and still large enough to show
      // any colour.
      const std::vector<QImage> pictures = testing::PageImages(mono, 40);
      ASSERT_EQ(pictures.size(), 1u);
      EXPECT_LE(testing::MostSaturation(pictures[0]), kGreyTolerance);
    }
  }
}

TEST_F(ReportDocumentTest, AColourPageIsLaidOutAsTheWindowOnScreen) {
  ASSERT_TRUE(OpenModel(model(), ProgramFolder() + "/DEMO1.FIN"));
  Settle();
  auto named = [](QWidget* parent, std::initializer_list<const char*> names) {
    std::vector<QWidget*> controls;
    for (const char* name : names) controls.push_back(parent->findChild<QWidget*>(QString::fromLatin1(name)));
    return controls;
  };
  std::vector<QImage> screens, pages;
  for (int report : {kDuPontReport, kAccountsReport, kCriticalReport}) {
    QWidget* client = Client(report);
    {
      // The screen as the report shows it: the model's name in, the buttons and end boxes out.
      const ShownForPrint name(named(client, {"lblModelName"}), report != kCriticalReport);
      const HiddenForPrint left(
          named(client, {"txtFA_17", "txtFA_18", "cmdFB_0", "cmdFB_1", "cmdFB_2", "cmdFC_1", "cmdFC_2"}));
      const QImage screen = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
      screens.push_back(screen.copy(Drawn(screen, false)));
    }
    // at(0) throws if pdftoppm produced no page, which fails the test instead of reading past the
    // end.
    const QImage page = testing::PageImages(Print(Only(report), "colour.pdf"), 72).at(0);
    pages.push_back(page.copy(Drawn(page, true)));
  }
  for (size_t r = 0; r < screens.size(); ++r) {
    SCOPED_TRACE(r);
    const double aspect = double(screens[r].width()) / screens[r].height();
    // The page's aspect must be within 3% of the screen's. For a screen 1.5 wide to 1 high, the
    // page may be from 1.455 to 1.545.
    EXPECT_NEAR(double(pages[r].width()) / pages[r].height(), aspect, aspect * 0.03);
    const double same = LayoutDifference(screens[r], pages[r]);
    EXPECT_LT(same, 6);
    // Against another window's page the same measure tells them apart.
    const double other = LayoutDifference(screens[r], pages[(r + 1) % pages.size()]);
    // A page must be at least three times as far from another window's screen as from its own.
    EXPECT_GT(other, same * 3);
    std::printf("[ layout   ] report %zu: %.1f of 255 from its screen, %.1f from another\n", r, same, other);
  }
}

TEST_F(ReportDocumentTest, FortyTargetRowsPrintFifteenFifteenAndTenNumberedPages) {
  ShowMadeUpList(40);
  const std::string path = Print(kJustTargeting, "target.pdf");
  ASSERT_EQ(testing::PdfInfo(path, QStringLiteral("Pages")), QStringLiteral("3"));
  // The made-up rows are scored 999 down to 960: each score names its row.
  const QRegularExpression score(QStringLiteral("(?<![0-9,.])(9[6-9][0-9])(?![0-9,.])"));
  const int firstRows[] = {1, 16, 31}, rowCounts[] = {15, 15, 10};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const QString text = testing::PageText(path, p + 1);
    std::set<int> shown, expected;
    for (auto match = score.globalMatch(text); match.hasNext();) shown.insert(match.next().captured(1).toInt());
    // Row k is scored 1000 − k. Page 1 holds rows 1 to 15 (999 to 985), page 2 rows 16 to 30 (984
    // to 970), and page 3 rows 31 to 40 (969 to 960).
    for (int k = firstRows[p]; k < firstRows[p] + rowCounts[p]; ++k) {
      expected.insert(1000 - k);
      const std::string_view name = model().cells[model().Target.cells[size_t(k)]].TrimmedName();
      EXPECT_TRUE(text.contains(QString::fromUtf8(name.data(), qsizetype(name.size())))) << name;
    }
    // Comparing sets checks that a page shows every one of its rows and none from another page.
    EXPECT_EQ(shown, expected);
    for (const char* heading : {"ETR", "Current", "Change So Far", "Still to Go"}) {
      EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("page %1 of 3").arg(p + 1)));
  }
}

}  // namespace
}  // namespace keldray
