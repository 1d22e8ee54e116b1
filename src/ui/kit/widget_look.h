#pragma once

// How the program's controls look: its one typeface, and the colour class a scheme paints by.

#include <QFont>

class QWidget;

namespace keldray {

// Arial at a size in points, bold or narrowed when asked.
QFont Arial(double points, bool bold = false, int stretch = QFont::AnyStretch);

// The colour class of a control: the first letter of its tag.
void Tag(QWidget* widget, char tag);

}  // namespace keldray
