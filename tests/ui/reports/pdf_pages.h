#pragma once

#include <QImage>
#include <QPdfDocument>
#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

namespace keldray::testing {

// A written PDF read back as pictures of its pages, the way a reader shows them.
struct PdfPages {
  bool loaded = false;
  std::vector<QImage> pages;

  explicit PdfPages(const std::string& path, int width = 240) {
    QPdfDocument document;
    loaded = document.load(QString::fromStdString(path)) == QPdfDocument::Error::None;
    for (int p = 0; loaded && p < document.pageCount(); ++p) {
      const QSizeF points = document.pagePointSize(p);
      pages.push_back(document.render(p, QSize(width, int(width * points.height() / points.width())))
                          .convertToFormat(QImage::Format_RGB32));
    }
  }
  int Count() const { return int(pages.size()); }
};

// The share of pixels, 0 to 1, in which two page pictures differ by more than a shade.
inline double Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1;
  long differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24) {
        ++differing;
      }
    }
  }
  return double(differing) / (double(a.width()) * a.height());
}

// Pixels with colour in them (not black, white or a grey).
inline long ColouredPixels(const QImage& image) {
  long coloured = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int high = std::max({qRed(p), qGreen(p), qBlue(p)}), low = std::min({qRed(p), qGreen(p), qBlue(p)});
      if (high - low > 40) ++coloured;
    }
  }
  return coloured;
}

}  // namespace keldray::testing
