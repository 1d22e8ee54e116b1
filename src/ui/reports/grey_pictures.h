#pragma once

// A window's pictures in grey for a print in Mono: the colour scheme greys the controls, but a
// picture (a logo, a button's icon), a gauge's bar and a selection keep their own colours.

#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <utility>
#include <vector>

class QAbstractButton;
class QLabel;
class QWidget;

namespace keldray {

// A picture's grey: its brightness, its transparency kept.
QPixmap Grey(const QPixmap& picture);

// Greys every picture in window while it lives, then gives each back.
class GreyPictures {
 public:
  explicit GreyPictures(QWidget* window);
  ~GreyPictures();
  GreyPictures(const GreyPictures&) = delete;
  GreyPictures& operator=(const GreyPictures&) = delete;

 private:
  std::vector<std::pair<QLabel*, QPixmap>> labels_;
  std::vector<std::pair<QAbstractButton*, QIcon>> buttons_;
  std::vector<std::pair<QWidget*, QPalette>> highlights_;
};

}  // namespace keldray
