#pragma once

// frmBridge: what moved a result from the model in memory to the model on screen, by driver group,
// as a waterfall and as a table of the same figures.

#include "insight/bridge.h"
#include "ui/insight/insight_window.h"

class QLabel;
class QTableWidget;

namespace keldray {

class WaterfallChart;

class frmBridge : public InsightWindow {
  Q_OBJECT

 public:
  frmBridge(QtHost& host, QWidget* parent);

  void Refresh() override;
  QAbstractScrollArea* LongPart() const override;
  const Bridge& Figures() const { return bridge_; }

  // The menu item's rule: a second model to compare with, outside target mode. In Data Entry Mode
  // too: the comparison only reads the two models.
  static bool Available(const Model& model);

 private:
  void ShowTable();

  Bridge bridge_;
  QLabel* summary_ = nullptr;
  WaterfallChart* chart_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace keldray
