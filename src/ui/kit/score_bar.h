#pragma once

#include <QWidget>

namespace keldray {

// A candidate's score (0 to 999) drawn as a bar along the foot of a box of its row, so that the
// ranking reads at a glance. It takes the box's text colour and follows the box's size.
class ScoreBar : public QWidget {
  Q_OBJECT

 public:
  explicit ScoreBar(QWidget* box);

  void SetScore(double score);
  double Fraction() const { return fraction_; }  // 0 to 1 of the box's width

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FollowBox();
  double fraction_ = 0;
};

// The box's score bar, made on first use.
ScoreBar* ShowScoreBar(QWidget* box, double score);

}  // namespace keldray
