/*
 * Greys a window's pictures for as long as a GreyPictures object lives. The constructor saves each
 * label's pixmap, each button's icon and the palettes of the window and its progress bars, then
 * puts grey versions in their place. The destructor puts every saved value back. Grey rewrites
 * each pixel to its qGray brightness and keeps alpha.
 */
#include "ui/reports/grey_pictures.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QProgressBar>

namespace keldray {

namespace {

QIcon GreyIcon(const QIcon& icon) {
  QIcon grey;
  // Only the listed sizes are copied, so an icon that lists none comes back empty.
  for (const QSize& size : icon.availableSizes()) grey.addPixmap(Grey(icon.pixmap(size)));
  return grey;
}

// Hue -1 and saturation 0 give a colourless value equal to the colour's qGray.
QColor GreyColour(const QColor& colour) { return QColor::fromHsv(-1, 0, qGray(colour.rgb())); }

}  // namespace

QPixmap Grey(const QPixmap& picture) {
  // ARGB32 makes each pixel one QRgb that can be rewritten in place, alpha included.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(line[x]);
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  QPixmap grey = QPixmap::fromImage(image);
  // Keeps the ratio, so a high-DPI picture is not drawn larger.
  grey.setDevicePixelRatio(picture.devicePixelRatio());
  return grey;
}

GreyPictures::GreyPictures(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    const QPixmap picture = label->pixmap();
    if (picture.isNull()) continue;
    labels_.push_back({label, picture});
    label->setPixmap(Grey(picture));
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    const QIcon icon = button->icon();
    if (icon.isNull()) continue;
    buttons_.push_back({button, icon});
    button->setIcon(GreyIcon(icon));
  }
  // A gauge's bar and a selected figure are drawn in the highlight colour, which no scheme sets.
  QList<QWidget*> highlighted{window};
  for (QProgressBar* bar : window->findChildren<QProgressBar*>()) highlighted << bar;
  for (QWidget* widget : highlighted) {
    QPalette grey = widget->palette();
    // The copy is saved before it is greyed, so the destructor restores the original colours.
    highlights_.push_back({widget, grey});
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      grey.setColor(group, QPalette::Highlight, GreyColour(grey.color(group, QPalette::Highlight)));
    }
    widget->setPalette(grey);
  }
}

GreyPictures::~GreyPictures() {
  // Restores through raw pointers, so the widgets must outlive this object.
  for (auto& [label, picture] : labels_) label->setPixmap(picture);
  for (auto& [button, icon] : buttons_) button->setIcon(icon);
  for (auto& [widget, palette] : highlights_) widget->setPalette(palette);
}

}  // namespace keldray
