#include "ui/reports/report_pages.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QWidget>
#include <algorithm>
#include <filesystem>

namespace keldray {

namespace {

// Dots an inch of a PDF page, and the most a window is drawn with for any printer: plenty for
// text on paper, and a page's picture stays a few megabytes at most.
constexpr int kPdfResolution = 300;
constexpr int kMostDetail = 600;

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
    if (QFileInfo(target_).isDir()) {
      error_ = QStringLiteral("%1\nIs a directory").arg(target_);
      return false;
    }
    partial_ = std::make_unique<QTemporaryFile>(target_ + QStringLiteral(".XXXXXX"));
    if (!partial_->open()) {
      error_ = QStringLiteral("%1\n%2").arg(target_, partial_->errorString());
      partial_.reset();
      return false;
    }
    const QFileInfo existing(target_);
    partial_->setPermissions(existing.exists()
                                 ? existing.permissions()
                                 : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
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
  partial_->close();
  std::error_code failure;
  std::filesystem::rename(partial_->fileName().toStdString(), target_.toStdString(), failure);
  if (failure) {
    error_ = QStringLiteral("%1\n%2").arg(target_, QString::fromStdString(failure.message()));
    Abandon();
    return false;
  }
  partial_->setAutoRemove(false);  // it is the PDF now
  partial_.reset();
  return true;
}

void ReportPages::Abandon() {
  if (painter_.isActive()) painter_.end();
  pdf_.reset();
  partial_.reset();  // removes an unfinished PDF
}

}  // namespace keldray
