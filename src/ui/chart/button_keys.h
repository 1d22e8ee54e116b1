#pragma once

// Enter on a button presses it, in every window of the program, as Space does, unless the window
// has a default button that focus does not move from (then Enter presses that one); and where a
// window that is no dialog has a default button, Enter on any control that has no use for the key
// presses that button (a dialog does this itself).

#include <QObject>

namespace keldray {

class ButtonKeys : public QObject {
 public:
  explicit ButtonKeys(QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace keldray
