#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QBuffer;
class QWidget;

namespace keldray {

// How a report's page is turned: the wide ones always on their side, the others whichever way
// shows them larger.
enum class PageTurn { Landscape, BestFit };

// Where a page stands in its report; "page N of M" goes in the footer when the report runs over
// several pages.
struct PagePlace {
  int number = 1;
  int count = 1;
};

// What the document says about itself, and what every page says at its foot.
struct DocumentDetails {
  QString title;   // the PDF's or the print job's title
  QString footer;  // printed at the foot of every page
};

// One print job: each Draw puts one window's client area, or a picture made of windows, on a page
// of its own, scaled to fit the printable area above the footer with its aspect kept. The window
// paints itself straight onto the page, so its captions and figures stay text and its lines and
// fills stay lines and fills. A PDF is gathered in memory and written whole through the program's
// one file writer once every page is in, so that a failed or killed print leaves the file that was
// there before, and a file every save refuses (read-only, not a regular file, another's link) is
// refused here too.
class ReportPages {
 public:
  ReportPages(QPrinter& printer, DocumentDetails details);
  ~ReportPages();
  ReportPages(const ReportPages&) = delete;
  ReportPages& operator=(const ReportPages&) = delete;

  // Starts the job. False, with Error() set, when the file cannot be opened.
  bool Begin();
  // The next page, showing client. False when the printer refuses it.
  bool Draw(QWidget* client, PageTurn turn, PagePlace place = {});
  // The next page, showing a picture of the given size (in screen pixels) that paint draws.
  bool Draw(QSize size, const std::function<void(QPainter&)>& paint, PageTurn turn, PagePlace place = {});
  // Ends the job (a PDF then takes its name). False, with Error() set, when that fails.
  bool Finish();
  // Gives the job up: nothing more is printed, a PDF keeps the file it would have replaced.
  void Abandon();

  int PageCount() const { return pages_; }
  // Why the job failed, in the words shown to the person.
  const QString& Error() const { return error_; }

 private:
  bool ToPdf() const;
  // Turns the next page and starts it; the first page also starts the job on the device, whose
  // first page takes the orientation it has then.
  bool StartPage(QPageLayout::Orientation orientation);
  QPageLayout::Orientation Turn(QSize size, PageTurn turn) const;
  void DrawFooter(const QRectF& area, double height, PagePlace place);

  QPrinter& printer_;
  DocumentDetails details_;
  std::unique_ptr<QPdfWriter> pdf_;      // writes the PDF, at 300 dots an inch
  QPagedPaintDevice* device_ = nullptr;  // the PDF writer or the printer
  QPainter painter_;
  QString target_;  // the PDF the person asked for
  std::unique_ptr<QBuffer> partial_;
  int pages_ = 0;
  double reportScale_ = 0;  // the scale of the report's pages so far
  QString error_;
};

}  // namespace keldray
