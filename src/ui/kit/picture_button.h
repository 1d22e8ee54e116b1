#pragma once

// A command button with its picture above its caption, each given its own part of the button so
// that neither hides the other at any size.

#include <QPushButton>

namespace keldray {

class PictureButton : public QPushButton {
 public:
  PictureButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

  // Where the caption and the picture are drawn, inside the button's frame.
  QRect CaptionRect() const;
  QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect contents() const;
};

}  // namespace keldray
