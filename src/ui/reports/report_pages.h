#pragma once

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

// One print job: each Draw puts one window's client area, or a picture made of windows, on a page
// of its own, scaled to fit the printable area with its aspect kept and drawn at the printer's
// resolution. A PDF is gathered in memory and written whole through the program's one file writer
// once every page is in, so that a failed or killed print leaves the file that was there before,
// and a file every save refuses (read-only, not a regular file, another's link) is refused here too.
class ReportPages {
 public:
  explicit ReportPages(QPrinter& printer);
  ~ReportPages();
  ReportPages(const ReportPages&) = delete;
  ReportPages& operator=(const ReportPages&) = delete;

  // Starts the job. False, with Error() set, when the printer or the file cannot be opened.
  bool Begin();
  // The next page, showing client. False when the printer refuses a new page.
  bool Draw(QWidget* client);
  // The next page, showing a picture of the given size (in screen pixels) that paint draws.
  bool Draw(QSize size, const std::function<void(QPainter&)>& paint);
  // Ends the job (a PDF then takes its name). False, with Error() set, when that fails.
  bool Finish();
  // Gives the job up: nothing more is printed, a PDF keeps the file it would have replaced.
  void Abandon();

  int PageCount() const { return pages_; }
  // Why the job failed, in the words shown to the person.
  const QString& Error() const { return error_; }

 private:
  bool ToPdf() const;

  QPrinter& printer_;
  std::unique_ptr<QPdfWriter> pdf_;      // writes the PDF, at 300 dots an inch
  QPagedPaintDevice* device_ = nullptr;  // the PDF writer or the printer
  QPainter painter_;
  QString target_;  // the PDF the person asked for
  std::unique_ptr<QBuffer> partial_;
  int pages_ = 0;
  QString error_;
};

}  // namespace keldray
