#pragma once

// frmSensitivity: every driver of a result typed a step lower and a step higher, as a tornado sorted
// by swing. A double-click on a driver's row puts the focus on its box in the main window.

#include "insight/sensitivity.h"
#include "ui/insight/insight_window.h"

class QComboBox;
class QLabel;
class QScrollArea;

namespace keldray {

class TornadoChart;

class frmSensitivity : public InsightWindow {
  Q_OBJECT

 public:
  frmSensitivity(QtHost& host, QWidget* parent);

  void Refresh() override;
  QAbstractScrollArea* LongPart() const override;
  const Sensitivity& Figures() const { return figures_; }
  QComboBox* StepChooser() const { return step_; }
  TornadoChart* Chart() const { return chart_; }

  // The menu item's rule: something can be typed (neither Delta Mode nor target mode).
  static bool Available(const Model& model);

 signals:
  void DriverChosen(int cell);

 private:
  Sensitivity figures_;
  QComboBox* step_ = nullptr;
  QLabel* summary_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  TornadoChart* chart_ = nullptr;
};

}  // namespace keldray
