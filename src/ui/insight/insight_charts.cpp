/*
 * Draws the insight windows' charts: a waterfall that walks from one total to another through
 * signed changes, and a tornado that shows, for each driver, the result with that driver lower and
 * higher around a base result. Both charts take their colours from ChartColoursFor at paint time,
 * using the scheme function they were given. Both use Scale to map figures to pixels between two
 * edges. A caller passes in bars and a formatter through SetBars; painting reads only those stored
 * values. The tornado also fits its minimum height to its rows, adds any refusal reasons to its
 * tooltip, and reports a double-clicked row's cell.
 */
#include "ui/insight/insight_charts.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "ui/kit/colour_table.h"

namespace keldray {

namespace {

// Splits a packed 0xRRGGBB value into its three bytes, for example 0x336699 into 0x33, 0x66 and
// 0x99.
QColor ToColor(Rgb rgb) { return QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// Maps figures to pixel rows (or columns) between two edges.
struct Scale {
  double low, high;
  int from, to;
  int operator()(double v) const {
    // A range of zero width maps every figure to the middle of the two edges, which avoids
    // dividing by zero.
    if (high == low) return (from + to) / 2;
    // Linear interpolation. With low 0, high 100, from 200 and to 20, a figure of 50 gives 200 +
    // 50 × (−180) / 100 = 110. A from larger than to turns the axis upside down, so higher figures
    // sit higher on the screen.
    return int(std::lround(from + (v - low) * (to - from) / (high - low)));
  }
};

// The range a chart shows: every level with a margin, and the axis at 0 unless the levels lie so
// close together, far from it, that the steps would not show.
std::pair<double, double> Range(double low, double high, bool& broken) {
  const double span = high - low;
  const double far = std::max(std::fabs(low), std::fabs(high));
  // The axis is cut only when all levels lie on one side of zero and span less than a fifth of the
  // largest magnitude. For example, 100 to 120 spans 20, which is less than 0.2 × 120 = 24, so the
  // axis is cut.
  broken = (low > 0 || high < 0) && span < 0.2 * far;
  if (broken) {
    // The totals stand on a cut-off foot well below the lowest level, so that they still read as bars.
    const double room = span > 0 ? span : std::max(far * 0.01, 1e-9);
    // From the example above, a room of 20 gives 88 to 123. Levels that are all equal take 1% of
    // their size as room, so the range never collapses.
    return {low - 0.6 * room, high + 0.15 * room};
  }
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  const double margin = std::max((high - low) * 0.1, 1e-9);
  // Zero is always included here, and the margin is added only on a side that is non-zero. For
  // example, 10 to 50 gives 0 to 55, and −20 to 50 gives −27 to 57.
  return {low < 0 ? low - margin : low, high > 0 ? high + margin : high};
}

}  // namespace

ChartColours ChartColoursFor(int scheme) {
  ChartColours c;
  // The back and text colours are those of control class "J", the class the insight windows tag
  // their charts with.
  c.back = ToColor(NewColor(scheme, "J", 'B'));
  c.text = ToColor(NewColor(scheme, "J", 'F'));
  c.outline = ToColor(NewColor(scheme, "A", 'F'));
  c.rise = ToColor(NewColor(scheme, "D", 'E'));
  c.fall = ToColor(NewColor(scheme, "A", 'E'));
  c.total = ToColor(NewColor(scheme, "B", 'E'));
  if (scheme == 0) {
    // Black and white only: rises plain, falls hatched, totals dotted.
    c.rise = c.back;
    c.fall = c.total = c.text;
    c.fallStyle = Qt::BDiagPattern;
    c.totalStyle = Qt::Dense6Pattern;
  }
  return c;
}

// The scheme function is kept, not its value, so each paint follows the model's current scheme.
WaterfallChart::WaterfallChart(QWidget* parent, std::function<int()> scheme)
    : QWidget(parent), scheme_(std::move(scheme)) {}

void WaterfallChart::SetBars(std::vector<Bar> bars, Formatter format) {
  bars_ = std::move(bars);
  format_ = std::move(format);
  update();
}

void WaterfallChart::paintEvent(QPaintEvent*) {
  const ChartColours colours = ChartColoursFor(scheme_());
  QPainter p(this);
  p.fillRect(rect(), colours.back);
  if (bars_.empty()) return;

  // The levels before and after every bar.
  std::vector<std::pair<double, double>> spans;
  double level = 0, low = 0, high = 0;
  bool first = true;
  for (const Bar& bar : bars_) {
    // A total bar stands on zero and resets the running level. A change bar starts where the last
    // bar ended.
    const double start = bar.total ? 0 : level;
    level = bar.total ? bar.value : level + bar.value;
    spans.emplace_back(start, level);
    // For a total, only its own level counts toward the range, not its foot at zero. That is why
    // all-positive totals can still give a cut axis. For example, totals 100 and 115 with changes
    // of +20 and −5 give levels from 100 to 120.
    for (double v : {level, bar.total ? level : start}) {
      low = first ? v : std::min(low, v);
      high = first ? v : std::max(high, v);
      first = false;
    }
  }
  bool broken = false;
  const auto [bottom, top] = Range(low, high, broken);

  const QFontMetrics metrics(font());
  const int labelRows = 2 * metrics.height() + 6;
  // Figures run from the bottom of the plot, above two label rows, up to one text row below the
  // top, leaving room for the value above the tallest bar.
  const Scale y{bottom, top, height() - labelRows, metrics.height() + 6};
  const int slot = width() / int(bars_.size());
  const int barWidth = std::max(4, slot * 3 / 5);
  p.setPen(colours.text);
  // On a cut axis the line is drawn at the chart's foot rather than at zero, since zero is off the
  // chart.
  const int axis = broken ? y.from : y(0);
  p.drawLine(0, axis, width(), axis);

  for (size_t i = 0; i < bars_.size(); ++i) {
    const Bar& bar = bars_[i];
    // A total on a broken axis starts from the chart's foot; the break is marked on it.
    const double start = bar.total && broken ? bottom : spans[i].first;
    const double end = spans[i].second;
    const int left = int(i) * slot + (slot - barWidth) / 2;
    QRect box(QPoint(left, std::min(y(start), y(end))), QPoint(left + barWidth, std::max(y(start), y(end))));
    // A zero change still gets a one-pixel bar, so it can be seen and outlined.
    if (box.height() < 1) box.setHeight(1);
    const bool rise = bar.value >= 0;
    const QColor fill = bar.total ? colours.total : rise ? colours.rise : colours.fall;
    const Qt::BrushStyle style = bar.total ? colours.totalStyle : rise ? colours.riseStyle : colours.fallStyle;
    // The box is filled with the background first, so a patterned brush on a hatched bar does not
    // show the axis or connectors beneath it.
    p.fillRect(box, colours.back);
    p.fillRect(box, QBrush(fill, style));
    p.setPen(colours.outline);
    p.drawRect(box);
    // The two slanted lines near the foot of a total mark where the cut bar has been shortened.
    if (bar.total && broken) {
      const int mid = box.bottom() - 8;
      p.fillRect(QRect(box.left() - 2, mid - 2, box.width() + 5, 5), colours.back);
      p.drawLine(box.left() - 2, mid - 2, box.right() + 2, mid - 4);
      p.drawLine(box.left() - 2, mid + 2, box.right() + 2, mid);
    }
    // A connector carries the level on to the next bar.
    if (i + 1 < bars_.size()) {
      p.setPen(QPen(colours.text, 1, Qt::DotLine));
      p.drawLine(left + barWidth, y(end), int(i + 1) * slot + (slot - barWidth) / 2, y(end));
    }
    p.setPen(colours.text);
    const QString value = format_ ? format_(bar.value) : QString::number(bar.value);
    const QString shown = !bar.total && bar.value > 0 ? '+' + value : value;
    // Values of rising bars and totals go above the bar, and values of falling bars go below it.
    const int textTop = rise || bar.total ? box.top() - metrics.height() - 2 : box.bottom() + 2;
    p.drawText(QRect(int(i) * slot, textTop, slot, metrics.height()), Qt::AlignCenter, shown);
    p.drawText(QRect(int(i) * slot + 2, height() - labelRows + 4, slot - 4, labelRows - 4),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, bar.label);
  }
}

TornadoChart::TornadoChart(QWidget* parent, std::function<int()> scheme)
    : QWidget(parent), scheme_(std::move(scheme)) {}

void TornadoChart::SetBars(double base, std::vector<Bar> bars, Formatter format) {
  base_ = base;
  bars_ = std::move(bars);
  format_ = std::move(format);
  FitHeight();
  update();
}

int TornadoChart::RowHeight() const { return std::max(kRowHeight, fontMetrics().height() + 4); }
int TornadoChart::Top() const { return std::max(kTop, fontMetrics().height() + 8); }
// The minimum height fits the header plus every row, so a scroll area can show all drivers.
void TornadoChart::FitHeight() { setMinimumHeight(Top() + int(bars_.size()) * RowHeight() + 4); }

QRect TornadoChart::RowRect(int row) const { return {0, Top() + row * RowHeight(), width(), RowHeight()}; }

int TornadoChart::RowAt(QPoint point) const {
  if (point.y() < Top()) return -1;
  const int row = (point.y() - Top()) / RowHeight();
  // Points above the first row, or below the last one, hit no row.
  return row < int(bars_.size()) ? row : -1;
}

void TornadoChart::paintEvent(QPaintEvent*) {
  const ChartColours colours = ChartColoursFor(scheme_());
  QPainter p(this);
  p.fillRect(rect(), colours.back);
  const QFontMetrics metrics(font());
  // The labels take up to two fifths of the width when their figures need it.
  int widest = 0;
  for (const Bar& bar : bars_) {
    widest = std::max(widest, metrics.horizontalAdvance(bar.label + QStringLiteral("  ") + bar.values));
  }
  // The label column takes at least a third of the width and at most two fifths. For example, at a
  // width of 600, labels 150 pixels wide still get 200, and labels 300 pixels wide are capped at
  // 240.
  const int labelWidth = std::clamp(widest + 8, width() / 3, std::max(width() / 3, width() * 2 / 5));
  // Each side keeps room for a figure as wide as this sample.
  const int valueWidth = metrics.horizontalAdvance(QStringLiteral("-999,999,999.99"));
  const int left = labelWidth + valueWidth, right = width() - valueWidth;
  // A chart too narrow for both value columns paints only its background.
  if (right <= left) return;

  double low = base_, high = base_;
  for (const Bar& bar : bars_) {
    low = std::min({low, bar.down, bar.up});
    high = std::max({high, bar.down, bar.up});
  }
  // When every result equals the base, one unit on each side keeps the base in the middle with
  // room around it.
  const double margin = high == low ? 1 : 0;
  const Scale x{low - margin, high + margin, left, right};
  const int centre = x(base_);
  auto text = [this](double v) { return format_ ? format_(v) : QString::number(v); };

  p.setPen(colours.text);
  const int top = Top();
  p.drawText(QRect(centre - 100, 2, 200, top - 4), Qt::AlignCenter, text(base_));
  // The key: which colour is the driver typed lower, which higher.
  const int swatch = metrics.height() - 4;
  int keyX = 4;
  for (const auto& [fill, style, caption] :
       {std::tuple{colours.fall, colours.fallStyle, QStringLiteral("driver lower")},
        std::tuple{colours.rise, colours.riseStyle, QStringLiteral("driver higher")}}) {
    const QRect sample(keyX, (top - swatch) / 2, swatch, swatch);
    p.fillRect(sample, QBrush(fill, style));
    p.setPen(colours.outline);
    p.drawRect(sample);
    p.setPen(colours.text);
    p.drawText(QPoint(sample.right() + 4, sample.bottom()), caption);
    keyX = sample.right() + 12 + metrics.horizontalAdvance(caption);
  }
  p.drawLine(centre, top - 2, centre, top + int(bars_.size()) * RowHeight());

  for (size_t r = 0; r < bars_.size(); ++r) {
    const Bar& bar = bars_[r];
    const QRect row = RowRect(int(r));
    p.setPen(colours.text);
    // The figures are whole; a long name gives way to them.
    const QRect labelRect = row.adjusted(4, 0, -(width() - labelWidth) - 4, 0);
    const int valuesWidth = bar.values.isEmpty() ? 0 : metrics.horizontalAdvance(bar.values) + 8;
    p.drawText(labelRect.adjusted(0, 0, -valuesWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(bar.label, Qt::ElideRight, std::max(0, labelRect.width() - valuesWidth)));
    p.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter, bar.values);
    const struct {
      double value;
      bool refused;
      QColor fill;
      Qt::BrushStyle style;
    } moves[] = {{bar.down, bar.downRefused, colours.fall, colours.fallStyle},
                 {bar.up, bar.upRefused, colours.rise, colours.riseStyle}};
    for (const auto& move : moves) {
      // A refused move draws no bar; its place still gets the word "refused" below.
      if (move.refused) continue;
      const int end = x(move.value);
      const QRect box(QPoint(std::min(centre, end), row.top() + 3), QPoint(std::max(centre, end), row.bottom() - 3));
      p.fillRect(box, colours.back);
      p.fillRect(box, QBrush(move.fill, move.style));
      p.setPen(colours.outline);
      p.drawRect(box);
    }
    // The lower result is written left of the bars, the higher right of them; a refused move says so.
    const bool downFirst = bar.down < bar.up || (bar.down == bar.up && bar.downRefused);
    const auto& lower = downFirst ? moves[0] : moves[1];
    const auto& higher = downFirst ? moves[1] : moves[0];
    // The text positions include the centre, so a result on the base side is still written outside
    // the bars.
    const int lowX = std::min(centre, x(std::min(bar.down, bar.up)));
    const int highX = std::max(centre, x(std::max(bar.down, bar.up)));
    for (const auto& [move, place, align] :
         {std::tuple{&lower, QRect(lowX - valueWidth - 4, row.top(), valueWidth, row.height()), Qt::AlignRight},
          std::tuple{&higher, QRect(highX + 4, row.top(), valueWidth, row.height()), Qt::AlignLeft}}) {
      QFont font = p.font();
      font.setItalic(move->refused);
      p.setFont(font);
      p.setPen(colours.text);
      p.drawText(place, align | Qt::AlignVCenter, move->refused ? QStringLiteral("refused") : text(move->value));
      font.setItalic(false);
      p.setFont(font);
    }
  }
}

bool TornadoChart::event(QEvent* event) {
  if (event->type() == QEvent::FontChange) FitHeight();
  // A font change refits the height and is then passed on to QWidget. Only tooltip events are
  // handled here; every other event goes straight to QWidget.
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const int row = RowAt(help->pos());
  // The widget's own tooltip is kept, and the row's refusal reasons are added below it.
  QString tip = toolTip();
  if (row >= 0) {
    const Bar& bar = bars_[size_t(row)];
    if (bar.downRefused) tip += QStringLiteral("\nLower refused: ") + bar.downReason;
    if (bar.upRefused) tip += QStringLiteral("\nHigher refused: ") + bar.upReason;
  }
  QToolTip::showText(help->globalPos(), tip, this);
  return true;
}

void TornadoChart::mouseDoubleClickEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  // A double-click outside the rows sends nothing.
  if (row >= 0) emit DriverChosen(bars_[size_t(row)].cell);
}

}  // namespace keldray
