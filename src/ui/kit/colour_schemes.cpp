/*
 * Turns the scheme colour table into Qt palettes. ColourWindow sets the window's background and
 * then colours every descendant through ColourControls. Each control takes either the text-box
 * colours or the ordinary control colours for its tag. Every palette it builds also gets a
 * disabled-text grey chosen against the background that text is drawn on.
 */
#include "ui/kit/colour_schemes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "ui/kit/colour_table.h"

namespace keldray {

namespace {

// The number is split into its red, green and blue bytes; for example 0xFFFF80 becomes (255, 255,
// 128).
QColor ToColor(Rgb rgb) { return QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

std::string TagOf(const QWidget* widget) { return widget->property("tag").toString().toStdString(); }

// Disabled text is grey, but a grey that still stands out from the background it is drawn on.
void GreyDisabledText(QPalette& palette, QColor background) {
  // A background with a lightness of 128 or more gets the darker grey, and a darker background
  // gets the lighter one.
  const QColor grey = background.lightness() >= 128 ? QColor(0x6E, 0x6E, 0x6E) : QColor(0xA8, 0xA8, 0xA8);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(QPalette::Disabled, role, grey);
  }
}

}  // namespace

void GreyDisabledTextEverywhere() {
  QPalette palette = QApplication::palette();
  // The application palette's grey is chosen against its Button colour.
  GreyDisabledText(palette, palette.color(QPalette::Button));
  QApplication::setPalette(palette);
}

void ColourWindow(QWidget* window, int scheme) {
  QPalette windowPalette = window->palette();
  // The window's background comes from its own tag, taken as an ordinary control's 'B' colour.
  windowPalette.setColor(QPalette::Window, ToColor(NewColor(scheme, TagOf(window), 'B')));
  GreyDisabledText(windowPalette, windowPalette.color(QPalette::Window));  // the menu bar's too
  window->setPalette(windowPalette);
  window->setAutoFillBackground(true);
  // findChildren is recursive, so controls inside panels and scroll areas are coloured too.
  ColourControls(window->findChildren<QWidget*>(), scheme);
}

void ColourControls(const QList<QWidget*>& widgets, int scheme) {
  for (QWidget* control : widgets) {
    const std::string tag = TagOf(control);
    // A widget that has a "tag" property, even an empty one, is coloured as class P.
    if (tag.empty() && !control->property("tag").isValid()) continue;  // plumbing, not a control
    QPalette palette = control->palette();
    // Line edits and controls whose tag starts with 'L' take the text-box colours for both their
    // Base and Window roles.
    if (qobject_cast<QLineEdit*>(control) || (!tag.empty() && tag.front() == 'L')) {
      palette.setColor(QPalette::Base, ToColor(NewColor(scheme, tag, 'E')));
      palette.setColor(QPalette::Text, ToColor(NewColor(scheme, tag, 'T')));
      palette.setColor(QPalette::Window, ToColor(NewColor(scheme, tag, 'E')));
      palette.setColor(QPalette::WindowText, ToColor(NewColor(scheme, tag, 'T')));
      GreyDisabledText(palette, palette.color(QPalette::Base));
    } else {
      palette.setColor(QPalette::Window, ToColor(NewColor(scheme, tag, 'B')));
      palette.setColor(QPalette::WindowText, ToColor(NewColor(scheme, tag, 'F')));
      palette.setColor(QPalette::Button, ToColor(NewColor(scheme, tag, 'B')));
      palette.setColor(QPalette::ButtonText, ToColor(NewColor(scheme, tag, 'F')));
      GreyDisabledText(palette, palette.color(QPalette::Button));
    }
    control->setPalette(palette);
  }
}

}  // namespace keldray
