#pragma once

// A written PDF as a PDF reader sees it, through poppler's command-line tools: its text, its
// pictures, its details and its pages drawn as pictures.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace keldray::testing {

// What a tool wrote on its output; empty when it could not run.
inline QString Poppler(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (from 1), its blanks and line breaks each made one blank.
inline QString PageText(const std::string& pdf, int page) {
  const QString p = QString::number(page);
  return Poppler(QStringLiteral("pdftotext"), {"-f", p, "-l", p, QString::fromStdString(pdf), "-"})
      .simplified();
}

// A field of pdfinfo ("Title", "Creator", "Pages").
inline QString PdfInfo(const std::string& pdf, const QString& field) {
  const QString info = Poppler(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
  return line.match(info).captured(1).trimmed();
}

struct PdfPicture {
  int page = 0;
  double widthInches = 0, heightInches = 0;
};

// The pictures of the PDF, by page, at the size they are shown.
inline std::vector<PdfPicture> Pictures(const std::string& pdf) {
  std::vector<PdfPicture> pictures;
  const QStringList lines =
      Poppler(QStringLiteral("pdfimages"), {"-list", QString::fromStdString(pdf)}).split('\n', Qt::SkipEmptyParts);
  // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList f = lines[i].simplified().split(' ');
    if (f.size() < 14) continue;
    pictures.push_back({f[0].toInt(), f[3].toDouble() / f[12].toDouble(), f[4].toDouble() / f[13].toDouble()});
  }
  return pictures;
}

// The page's size in inches.
inline QSizeF PageInches(const std::string& pdf, int page) {
  const QString p = QString::number(page);
  const QString info =
      Poppler(QStringLiteral("pdfinfo"), {"-f", p, "-l", p, QString::fromStdString(pdf)});
  const QRegularExpression size(QStringLiteral("Page\\s+%1 size:\\s*([0-9.]+) x ([0-9.]+) pts").arg(page));
  const QRegularExpressionMatch m = size.match(info);
  return {m.captured(1).toDouble() / 72, m.captured(2).toDouble() / 72};
}

// Every page drawn by pdftoppm at the given dots an inch.
inline std::vector<QImage> PageImages(const std::string& pdf, int dpi) {
  QTemporaryDir folder;
  Poppler(QStringLiteral("pdftoppm"),
          {"-png", "-r", QString::number(dpi), QString::fromStdString(pdf), folder.filePath(QStringLiteral("page"))});
  std::vector<QImage> pages;
  for (int p = 1;; ++p) {
    QImage page;
    for (const char* digits : {"%1", "0%1", "00%1"}) {
      if (page.load(folder.filePath(QStringLiteral("page-") + QString::fromLatin1(digits).arg(p) + ".png"))) break;
    }
    if (page.isNull()) break;
    pages.push_back(page.convertToFormat(QImage::Format_RGB32));
  }
  return pages;
}

// The largest difference between a pixel's strongest and weakest colour, 0 for greys.
inline int MostSaturation(const QImage& image) {
  int most = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      most = std::max(most, std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}));
    }
  }
  return most;
}

}  // namespace keldray::testing
