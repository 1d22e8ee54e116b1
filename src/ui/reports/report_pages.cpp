#include "ui/reports/report_pages.h"

#include <QFileInfo>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryFile>
#include <QWidget>
#include <algorithm>
#include <filesystem>

namespace keldray {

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
    partial_->setPermissions(existing.exists() ? existing.permissions()
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                     QFile::ReadOther);
    partial_->close();
    printer_.setOutputFileName(partial_->fileName());
  }
  if (!painter_.begin(&printer_)) {
    error_ = ToPdf() ? QStringLiteral("%1\nThe PDF cannot be written.").arg(target_)
                     : QStringLiteral("The printer \"%1\" cannot print.").arg(printer_.printerName());
    Abandon();
    return false;
  }
  return true;
}

bool ReportPages::Draw(QWidget* client) {
  if (!painter_.isActive()) return false;
  if (pages_ > 0 && !printer_.newPage()) {
    error_ = QStringLiteral("The printer \"%1\" cannot start a new page.").arg(printer_.printerName());
    return false;
  }
  ++pages_;
  // The painter starts at the printable area's top left corner.
  const QSize area = printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
  const QSize size = client->size();
  if (size.isEmpty()) return true;
  const double scale = std::min(double(area.width()) / size.width(), double(area.height()) / size.height());
  // Recorded as drawing commands, not grabbed as a picture of the screen: text and lines come out
  // at the printer's own resolution. (A widget drawn straight onto a printer is rasterised.)
  QPicture picture;
  QPainter recorder(&picture);
  client->render(&recorder, QPoint(), QRegion(client->rect()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  recorder.end();
  painter_.save();
  painter_.translate((area.width() - size.width() * scale) / 2, 0);
  painter_.setClipRect(QRectF(0, 0, size.width() * scale, size.height() * scale));  // the client area only
  // A picture plays back scaled from its own resolution to the printer's.
  painter_.scale(scale * picture.logicalDpiX() / printer_.logicalDpiX(),
                 scale * picture.logicalDpiY() / printer_.logicalDpiY());
  painter_.drawPicture(0, 0, picture);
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
  printer_.setOutputFileName(target_);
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
  if (partial_) {
    printer_.setOutputFileName(target_);
    partial_.reset();  // removes the unfinished file
  }
}

}  // namespace keldray
