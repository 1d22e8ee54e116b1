#pragma once

#include <QFrame>
#include <QPointer>

namespace keldray {

// frmHourGlass: an hourglass shown while a long computation keeps the program from answering. It
// takes no input and never takes the focus from the box the person was in.
class frmHourGlass : public QFrame {
  Q_OBJECT

 public:
  explicit frmHourGlass(QWidget* parent);

  // Shows the window and paints it at once: the computation that follows lets no event run.
  void ShowAndPaint();
  // Hides the window and gives the activation back to the window that had it, on platforms that
  // moved it to this one.
  void HideAgain();

 private:
  QPointer<QWidget> wasActive_;
};

}  // namespace keldray
