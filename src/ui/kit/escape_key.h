#pragma once

class QAbstractButton;

namespace keldray {

// Escape anywhere in the button's window presses the button, while it is shown and enabled: the
// button that puts the window away without a change.
void PressOnEscape(QAbstractButton* button);

}  // namespace keldray
