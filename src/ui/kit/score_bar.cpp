/*
 * ScoreBar is a child of the box it marks, kept along the box's bottom kBarHeight pixels. It
 * filters the box's events and follows it again on each resize. SetScore maps a score onto 0 to 1
 * of kTopScore. ShowScoreBar reuses the box's existing direct-child bar, so repeated calls never
 * stack bars.
 */
#include "ui/kit/score_bar.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace keldray {

namespace {

constexpr int kBarHeight = 3;  // pixels
constexpr double kTopScore = 999;

}  // namespace

ScoreBar::ScoreBar(QWidget* box) : QWidget(box) {
  setObjectName(QStringLiteral("scoreBar"));
  // Clicks go through to the box beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  box->installEventFilter(this);
  FollowBox();
  show();
}

void ScoreBar::SetScore(double score) {
  // 500 gives about 0.50 of the width; below 0 or above 999 clamps to empty or full.
  fraction_ = std::clamp(score / kTopScore, 0.0, 1.0);
  FollowBox();
}

void ScoreBar::FollowBox() {
  const QWidget* box = parentWidget();
  setGeometry(0, box->height() - kBarHeight, box->width(), kBarHeight);
  update();
}

bool ScoreBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) FollowBox();
  return QWidget::eventFilter(watched, event);
}

void ScoreBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor colour = parentWidget()->palette().color(QPalette::Text);
  colour.setAlpha(150);
  p.fillRect(QRect(0, 0, int(width() * fraction_ + 0.5), height()), colour);
}

ScoreBar* ShowScoreBar(QWidget* box, double score) {
  auto* bar = box->findChild<ScoreBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!bar) bar = new ScoreBar(box);
  bar->SetScore(score);
  return bar;
}

}  // namespace keldray
