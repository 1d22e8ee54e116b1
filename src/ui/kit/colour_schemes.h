#pragma once

#include <QList>

class QWidget;

namespace keldray {

// Colours a window and its controls by scheme and by each one's colour class: the first letter of
// its "tag" property ("P" without one). Text boxes take the text-box colours.
void ColourWindow(QWidget* window, int scheme);

// Colours the controls among widgets (those with a "tag" property) as ColourWindow colours a
// window's controls.
void ColourControls(const QList<QWidget*>& widgets, int scheme);

// Disabled controls of the windows no scheme colours (dialogs, menus, message boxes) grey, but
// readable.
void GreyDisabledTextEverywhere();

}  // namespace keldray
