/*
 * Paints a push button as a style bevel with a picture above a one-line caption. contents gives
 * the style's content rectangle. CaptionRect takes a strip one font height tall at its bottom, and
 * PictureRect fits the icon into the room above it, keeping a 2-pixel gap. paintEvent draws the
 * bevel with text and icon cleared, so the style does not draw them a second time.
 */
#include "ui/kit/picture_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace keldray {

QRect PictureButton::contents() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QRect PictureButton::CaptionRect() const {
  const QRect inside = contents();
  const int height = fontMetrics().height();
  return {inside.left(), inside.bottom() - height + 1, inside.width(), height};
}

QRect PictureButton::PictureRect() const {
  const QRect inside = contents();
  QRect room(inside.left(), inside.top(), inside.width(), std::max(0, CaptionRect().top() - inside.top() - 2));
  if (icon().isNull() || room.isEmpty()) return {};
  // An icon that lists no sizes is taken at the room's size.
  const QSize natural = icon().availableSizes().value(0, room.size());
  // Fills the room with its aspect kept, but at most twice the first listed size: a 32x32 icon in
  // 50x40 room is 40x40, and in 200x200 room it is 64x64.
  const QSize size = natural.scaled(room.size(), Qt::KeepAspectRatio).boundedTo(natural * 2);
  QRect picture(QPoint(0, 0), size);
  picture.moveCenter(room.center());
  return picture;
}

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect picture = PictureRect();
  if (!picture.isEmpty()) {
    painter.drawPixmap(picture, icon().pixmap(picture.size(), isEnabled() ? QIcon::Normal : QIcon::Disabled));
  }
  painter.drawItemText(CaptionRect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                       QPalette::ButtonText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contents();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace keldray
