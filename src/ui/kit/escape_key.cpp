#include "ui/kit/escape_key.h"

#include <QAbstractButton>
#include <QShortcut>

namespace keldray {

void PressOnEscape(QAbstractButton* button) {
  // A shortcut of the window comes before the boxes' own keys, so Escape in a box closes too.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), button->window());
  QObject::connect(escape, &QShortcut::activated, button, [button] {
    if (button->isVisible() && button->isEnabled()) button->click();
  });
}

}  // namespace keldray
