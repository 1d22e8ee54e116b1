#include "ui/reports/report_pages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "files/file_io.h"
#include "model/version.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

// Dots an inch of a PDF page: where coordinates are rounded, nothing moves by more than a tenth of
// a point.
constexpr int kPdfResolution = 300;
// The footer's type size, in points, and the gap above it in lines of that type.
constexpr double kFooterPoints = 7;
constexpr double kFooterGap = 0.8;

QString Creator() { return QStringLiteral("Keldray %1").arg(QString::fromLatin1(kVersionText.data(), qsizetype(kVersionText.size()))); }

// Why the PDF cannot be written, in the words every save uses.
QString WriteError(const QString& target, const FileResult& result) {
  return QString::fromStdString(WriteFailureText(target.toStdString(), result));
}

}  // namespace

ReportPages::ReportPages(QPrinter& printer, DocumentDetails details) : printer_(printer), details_(std::move(details)) {}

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
    pdf_->setTitle(details_.title);
    pdf_->setCreator(Creator());
    device_ = pdf_.get();
  } else {
    printer_.setDocName(details_.title);
    printer_.setCreator(Creator());
    device_ = &printer_;
  }
  return true;
}

bool ReportPages::StartPage(QPageLayout::Orientation orientation) {
  if (painter_.isActive()) {
    device_->setPageOrientation(orientation);
    if (!device_->newPage()) {
      error_ = QStringLiteral("The printer \"%1\" cannot start a new page.").arg(printer_.printerName());
      return false;
    }
    return true;
  }
  device_->setPageOrientation(orientation);
  if (!painter_.begin(device_)) {
    error_ = ToPdf() ? QStringLiteral("%1\nThe PDF cannot be written.").arg(target_)
                     : QStringLiteral("The printer \"%1\" cannot print.").arg(printer_.printerName());
    return false;
  }
  return true;
}

QPageLayout::Orientation ReportPages::Turn(QSize size, PageTurn turn) const {
  if (turn == PageTurn::Landscape) return QPageLayout::Landscape;
  auto fit = [this, size](QPageLayout::Orientation orientation) {
    QPageLayout layout = device_->pageLayout();
    layout.setOrientation(orientation);
    const QSizeF area = layout.paintRect(QPageLayout::Point).size();
    return std::min(area.width() / size.width(), area.height() / size.height());
  };
  return fit(QPageLayout::Landscape) > fit(QPageLayout::Portrait) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool ReportPages::Draw(QWidget* client, PageTurn turn, PagePlace place) {
  return Draw(
      client->size(),
      [client](QPainter& painter) {
        client->render(&painter, QPoint(), QRegion(client->rect()),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
      },
      turn, place);
}

bool ReportPages::Draw(QSize size, const std::function<void(QPainter&)>& paint, PageTurn turn, PagePlace place) {
  if (!device_) return false;
  if (!StartPage(size.isEmpty() ? QPageLayout::Portrait : Turn(size, turn))) return false;
  ++pages_;
  if (size.isEmpty()) return true;
  // The painter starts at the printable area's top left corner.
  const QRectF area(QPointF(), device_->pageLayout().paintRectPixels(painter_.device()->logicalDpiX()).size());
  const QFontMetricsF footer(Arial(kFooterPoints), painter_.device());
  const double footerHeight = footer.height() * (1 + kFooterGap);
  double scale = std::min(area.width() / size.width(), (area.height() - footerHeight) / size.height());
  // The later pages of a report keep the first one's scale, so that their headings match.
  if (place.number > 1 && reportScale_ > 0) scale = std::min(scale, reportScale_);
  reportScale_ = scale;
  painter_.save();
  painter_.translate((area.width() - size.width() * scale) / 2, 0);
  painter_.scale(scale, scale);
  painter_.setClipRect(QRect(QPoint(), size));
  // Recorded first at the window's own scale, then played onto the page: painted straight onto the
  // page, the windows' clipping goes astray and a printer would get them as a picture.
  QPicture recording;
  QPainter recorder(&recording);
  paint(recorder);
  recorder.end();
  // A picture plays at the resolution of the device it plays on.
  painter_.scale(double(recording.logicalDpiX()) / painter_.device()->logicalDpiX(),
                 double(recording.logicalDpiY()) / painter_.device()->logicalDpiY());
  painter_.drawPicture(0, 0, recording);
  painter_.restore();
  DrawFooter(area, footer.height(), place);
  return true;
}

// The model's details at the left, the page's place at the right where there is more than one.
void ReportPages::DrawFooter(const QRectF& area, double height, PagePlace place) {
  painter_.save();
  painter_.setFont(Arial(kFooterPoints));
  painter_.setPen(Qt::black);
  const QRectF line(area.left(), area.bottom() - height, area.width(), height);
  QString number;
  if (place.count > 1) number = QStringLiteral("page %1 of %2").arg(place.number).arg(place.count);
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  const double numberWidth = number.isEmpty() ? 0 : metrics.horizontalAdvance(number + QStringLiteral("    "));
  painter_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(details_.footer, Qt::ElideRight, line.width() - numberWidth));
  if (!number.isEmpty()) painter_.drawText(line, Qt::AlignRight | Qt::AlignVCenter, number);
  painter_.restore();
}

bool ReportPages::Finish() {
  if (!painter_.isActive()) {
    error_ = QStringLiteral("There was nothing to print.");
    Abandon();
    return false;
  }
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
