#pragma once

// frmBridge: what moved a result to the model on screen, by driver group, as a waterfall and as a
// table of the same figures; compared with the model's file as last saved, the model in memory or
// another model file.

#include <optional>
#include <string>

#include "insight/bridge.h"
#include "insight/comparison.h"
#include "ui/insight/insight_window.h"

class QComboBox;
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

  // The menu item's rule: outside target mode. In Data Entry Mode too: the comparison only reads
  // the two models. When there is nothing to compare with, the window says why.
  static bool Available(const Model& model);

  QComboBox* CompareChooser() const { return compareWith_; }
  const Comparison& Compared() const { return compared_; }
  // The file of "Another model file...", chosen once and kept while the window lives.
  void CompareWithFile(const std::string& path);

 private:
  void ShowTable();
  void CompareChosen();
  // Since the model was last seen: the saved file is the default whenever it has one.
  void FollowModelFile();

  Bridge bridge_;
  Comparison compared_;
  std::string otherPath_;
  std::optional<std::string> modelPath_;  // the model file the choice was made for; none yet
  QComboBox* compareWith_ = nullptr;
  QLabel* since_ = nullptr;
  QLabel* summary_ = nullptr;
  WaterfallChart* chart_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace keldray
