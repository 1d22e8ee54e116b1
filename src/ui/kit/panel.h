#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace keldray {

// A 3-D panel: a caption at its top (when it has one), controls inside, shown raised or pressed
// in. A click on it is reported.
class Panel : public QFrame {
  Q_OBJECT

 public:
  Panel(QWidget* parent, const QString& name, const QString& caption);

  void SetPressed(bool pressed);
  bool Pressed() const { return frameShadow() == QFrame::Sunken; }
  QLabel* Caption() const { return caption_; }

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* caption_ = nullptr;
};

}  // namespace keldray
