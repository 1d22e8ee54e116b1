/*
 * Applies a colour scheme by asking NewColor for each colour with the scheme, the widget's tag
 * string and a role letter. ToColor turns the packed value into a QColor, with red in bits 16 to
 * 23. The window's own background is set first. Then each descendant widget that has a tag
 * property gets its palette.
 */
#include "ui/reports/colour_schemes.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "ui/reports/colour_table.h"

namespace keldray {

namespace {

QColor ToColor(Rgb rgb) { return QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

std::string TagOf(const QWidget* widget) { return widget->property("tag").toString().toStdString(); }

}  // namespace

void ColourWindow(QWidget* window, int scheme) {
  QPalette windowPalette = window->palette();
  windowPalette.setColor(QPalette::Window, ToColor(NewColor(scheme, TagOf(window), 'B')));
  window->setPalette(windowPalette);
  window->setAutoFillBackground(true);

  for (QWidget* control : window->findChildren<QWidget*>()) {
    const std::string tag = TagOf(control);
    // Skips a widget with no tag property at all; a tag that is set but empty still gets colours,
    // under the empty tag.
    if (tag.empty() && !control->property("tag").isValid()) continue;  // plumbing, not a control
    QPalette palette = control->palette();
    // A line edit takes the entry colours whatever its tag.
    if (qobject_cast<QLineEdit*>(control) || (!tag.empty() && tag.front() == 'L')) {
      palette.setColor(QPalette::Base, ToColor(NewColor(scheme, tag, 'E')));
      palette.setColor(QPalette::Text, ToColor(NewColor(scheme, tag, 'T')));
      palette.setColor(QPalette::Window, ToColor(NewColor(scheme, tag, 'E')));
      palette.setColor(QPalette::WindowText, ToColor(NewColor(scheme, tag, 'T')));
    } else {
      palette.setColor(QPalette::Window, ToColor(NewColor(scheme, tag, 'B')));
      palette.setColor(QPalette::WindowText, ToColor(NewColor(scheme, tag, 'F')));
      palette.setColor(QPalette::Button, ToColor(NewColor(scheme, tag, 'B')));
      palette.setColor(QPalette::ButtonText, ToColor(NewColor(scheme, tag, 'F')));
    }
    control->setPalette(palette);
  }
}

}  // namespace keldray
