#pragma once

class QWidget;

namespace keldray {

// Colours a window and its controls by scheme and by each one's colour class: the first letter of
// its "tag" property ("P" without one). Text boxes take the text-box colours.
void ColourWindow(QWidget* window, int scheme);

}  // namespace keldray
