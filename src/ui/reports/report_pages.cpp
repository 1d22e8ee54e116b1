#include "ui/reports/report_pages.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "files/file_io.h"

namespace keldray {

namespace {

// Dots an inch of a PDF page, and the most a window is drawn with for any printer: plenty for
// text on paper, and a page's picture stays a few megabytes at most.
constexpr int kPdfResolution = 300;
constexpr int kMostDetail = 600;

// Why the PDF cannot be written, in the words every save uses.
QString WriteError(const QString& target, const FileResult& result) {
  return QString::fromStdString(WriteFailureText(target.toStdString(), result));
}

}  // namespace

ReportPages::ReportPages(QPrinter& printer) : printer_(printer) {}

ReportPages::~ReportPages() { Abandon(); }

bool ReportPages::ToPdf() const { return printer_.outputFormat() == QPrinter::PdfFormat; }

bool ReportPages::Begin() {
  pages_ = 0;
  error_.clear();
  if (ToPdf()) {
    target_ = printer_.outputFileName();
    if (target_.isEmpty()) {
      error_ = QStringLiteral("No file was named for the PDF.");
      return false;
    }
    if (const FileResult writable = CheckReplaceable(target_.toStdString()); !writable.ok) {
      error_ = WriteError(target_, writable);
      return false;
    }
    partial_ = std::make_unique<QBuffer>();
    partial_->open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(partial_.get());
    pdf_->setPageLayout(printer_.pageLayout());
    pdf_->setResolution(kPdfResolution);
    pdf_->setCreator(QStringLiteral("Keldray"));
    device_ = pdf_.get();
  } else {
    device_ = &printer_;
  }
  if (!painter_.begin(device_)) {
    error_ = ToPdf() ? QStringLiteral("%1\nThe PDF cannot be written.").arg(target_)
                     : QStringLiteral("The printer \"%1\" cannot print.").arg(printer_.printerName());
    Abandon();
    return false;
  }
  return true;
}

bool ReportPages::Draw(QWidget* client) {
  return Draw(client->size(), [client](QPainter& drawing) {
    client->render(&drawing, QPoint(), QRegion(client->rect()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  });
}

bool ReportPages::Draw(QSize size, const std::function<void(QPainter&)>& paint) {
  if (!painter_.isActive()) return false;
  if (pages_ > 0 && !device_->newPage()) {
    error_ = QStringLiteral("The printer \"%1\" cannot start a new page.").arg(printer_.printerName());
    return false;
  }
  ++pages_;
  // The painter starts at the printable area's top left corner.
  const QSize area = device_->pageLayout().paintRectPixels(painter_.device()->logicalDpiX()).size();
  if (size.isEmpty()) return true;
  const double scale = std::min(double(area.width()) / size.width(), double(area.height()) / size.height());
  // The window is drawn afresh at the page's resolution (at most kMostDetail dots an inch), not
  // enlarged from a picture of the screen, so its text and lines stay sharp.
  const double detail = std::min(scale, scale * kMostDetail / painter_.device()->logicalDpiX());
  QImage image((QSizeF(size) * detail).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(detail);
  image.fill(Qt::white);
  QPainter drawing(&image);
  paint(drawing);
  drawing.end();
  painter_.save();
  painter_.drawImage(QRectF((area.width() - size.width() * scale) / 2, 0, size.width() * scale, size.height() * scale),
                     image);
  painter_.restore();
  return true;
}

bool ReportPages::Finish() {
  if (!painter_.isActive()) return false;
  if (!painter_.end()) {
    error_ = QStringLiteral("The reports could not be finished.");
    Abandon();
    return false;
  }
  if (!partial_) return true;
  pdf_.reset();
  const QByteArray& bytes = partial_->data();
  const FileResult written = ReplaceFile(target_.toStdString(), std::string_view(bytes.constData(), bytes.size()));
  partial_.reset();
  if (!written.ok) {
    error_ = WriteError(target_, written);
    return false;
  }
  return true;
}

void ReportPages::Abandon() {
  if (painter_.isActive()) painter_.end();
  pdf_.reset();
  partial_.reset();  // drops an unfinished PDF
}

}  // namespace keldray
