#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace keldray {

// Keeps every control's place, size and font proportional to its window's client area: the
// design geometry of each child is recorded once, and every resize scales it. A caption that would
// not fit its box at the proportional font size gets the largest size at which it fits (unless the
// control's "clipped" property says its text is meant to be cut at its edge). Controls whose
// kCaptionGroup property names the same group all take the smallest of their fitted sizes.
class Resizer : public QObject {
 public:
  static constexpr const char* kCaptionGroup = "captionGroup";

  // Records the children of client as they stand now, at the design size.
  explicit Resizer(QWidget* client);

  // A control added after the design was recorded (it is scaled from now on).
  void Add(QWidget* control);
  double ScaleX() const { return scaleX_; }
  double ScaleY() const { return scaleY_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Design {
    QPointer<QWidget> widget;
    QRect geometry;
    qreal pointSize;
  };
  void Apply();
  void MatchCaptionGroups();

  QWidget* client_;
  QSize designSize_;
  QList<Design> designs_;
  double scaleX_ = 1, scaleY_ = 1;
};

}  // namespace keldray
