/*
 * Turns an insight window into one tall page picture. The two print-change members are built
 * before the long part is measured, so the commands are hidden and the model name shown by then,
 * and both are put back when the page is destroyed. Size adds the long part's missing height to
 * the window's, and Paint draws the strip above the long part, the strip below it moved down, and
 * the long part stretched to full height between them.
 */
#include "ui/reports/insight_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "ui/insight/insight_window.h"

namespace keldray {

namespace {

// Every render draws the background as well as the children, so the page matches what the window
// shows.
constexpr QWidget::RenderFlags kWhole = QWidget::DrawWindowBackground | QWidget::DrawChildren;

// How tall a scrolling control is with all it holds in view.
int FullHeight(const QAbstractScrollArea& area) {
  const int frame = 2 * area.frameWidth();
  if (const auto* scroll = qobject_cast<const QScrollArea*>(&area); scroll && scroll->widget()) {
    // The larger of the contents' minimum height and size hint, so neither cuts the contents
    // short.
    return frame + std::max(scroll->widget()->minimumHeight(), scroll->widget()->sizeHint().height());
  }
  if (const auto* table = qobject_cast<const QTableView*>(&area)) {
    const QHeaderView* top = table->horizontalHeader();
    // The vertical header's length is the total height of the rows; the column header counts only
    // while it is shown.
    return frame + (top->isHidden() ? 0 : top->height()) + table->verticalHeader()->length();
  }
  return area.height();
}

}  // namespace

InsightPage::InsightPage(InsightWindow& window)
    : window_(window),
      commands_(window.Commands()),
      modelName_({window.ModelName()}, true),
      long_(window.LongPart()),
      fullHeight_(std::max(FullHeight(*long_), long_->height())) {}

// For a window 600 tall whose long part is 200 tall but 500 in full, the page is 600 + 500 - 200 =
// 900 tall; with the long part's top at 100, the lower strip from 300 down is drawn at 600.
QSize InsightPage::Size() const { return {window_.width(), window_.height() + fullHeight_ - long_->height()}; }

void InsightPage::Paint(QPainter& painter) const {
  const QRect shown = long_->geometry();
  const int below = shown.bottom() + 1;
  painter.fillRect(QRect(QPoint(), Size()), window_.palette().color(QPalette::Window));
  window_.render(&painter, QPoint(), QRegion(0, 0, window_.width(), shown.top()), kWhole);
  window_.render(&painter, QPoint(0, below + fullHeight_ - shown.height()),
                 QRegion(0, below, window_.width(), window_.height() - below), kWhole);
  // Made as tall as its contents, without a scroll bar, only while it is drawn: it would cover what
  // lies below it.
  QScrollBar* bar = long_->verticalScrollBar();
  // Resizing can move the scroll bar, so its position is noted here and set again at the end.
  const int scrolled = bar->value();
  const Qt::ScrollBarPolicy policy = long_->verticalScrollBarPolicy();
  long_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  long_->resize(shown.width(), fullHeight_);
  long_->render(&painter, shown.topLeft(), QRegion(long_->rect()), kWhole);
  long_->resize(shown.size());
  long_->setVerticalScrollBarPolicy(policy);
  bar->setValue(scrolled);
}

}  // namespace keldray
