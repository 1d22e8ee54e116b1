#pragma once

// The two charts of the insight windows, painted from figures the core has worked out: a waterfall
// (a start bar, one floating bar per step, an end bar) and a tornado (one row per driver, its down
// and up moves either side of the base). Both take their colours from the current colour scheme.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace keldray {

// Colours of the bars in a scheme; the monochrome scheme tells them apart by pattern.
struct ChartColours {
  QColor back, text, outline, rise, fall, total;
  Qt::BrushStyle riseStyle = Qt::SolidPattern, fallStyle = Qt::SolidPattern, totalStyle = Qt::SolidPattern;
};
ChartColours ChartColoursFor(int scheme);

using Formatter = std::function<QString(double)>;

class WaterfallChart : public QWidget {
  Q_OBJECT

 public:
  struct Bar {
    QString label;
    double value = 0;    // a total's level, or a step's change
    bool total = false;  // drawn from the axis rather than from the level the steps have reached
  };

  WaterfallChart(QWidget* parent, std::function<int()> scheme);
  void SetBars(std::vector<Bar> bars, Formatter format);
  const std::vector<Bar>& Bars() const { return bars_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<int()> scheme_;
  std::vector<Bar> bars_;
  Formatter format_;
};

class TornadoChart : public QWidget {
  Q_OBJECT

 public:
  struct Bar {
    int cell = 0;
    QString label;
    double down = 0, up = 0;  // the result after each move
    bool downRefused = false, upRefused = false;
    QString downReason, upReason;  // why a move was refused
    QString values;                // the driver's value and the values tried, never cut short
  };

  TornadoChart(QWidget* parent, std::function<int()> scheme);
  void SetBars(double base, std::vector<Bar> bars, Formatter format);
  const std::vector<Bar>& Bars() const { return bars_; }
  // The row a point falls in; -1 for none.
  int RowAt(QPoint point) const;
  QRect RowRect(int row) const;

 signals:
  void DriverChosen(int cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Rows and the key above them grow with the font, from these at the design size.
  static constexpr int kRowHeight = 18, kTop = 24;
  int RowHeight() const;
  int Top() const;
  void FitHeight();
  std::function<int()> scheme_;
  double base_ = 0;
  std::vector<Bar> bars_;
  Formatter format_;
};

}  // namespace keldray
