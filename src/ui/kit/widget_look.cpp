/*
 * Builds fonts and stores a widget's tag as a one-character "tag" property, which ColourWindow
 * reads back.
 */
#include "ui/kit/widget_look.h"

#include <QWidget>

namespace keldray {

QFont Arial(double points, bool bold, int stretch) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  // AnyStretch leaves the font's stretch as it is.
  if (stretch != QFont::AnyStretch) font.setStretch(stretch);
  return font;
}

void Tag(QWidget* widget, char tag) { widget->setProperty("tag", QString(QChar(tag))); }

}  // namespace keldray
