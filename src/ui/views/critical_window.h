#pragma once

// frmCritical: the sixteen figures by which the business is judged, in four panels of four. Each
// is an ordinary cell box, so a figure typed here is entered as on the chart.

#include "ui/host/view_kit.h"

namespace keldray {

class frmCritical : public ViewWindow {
  Q_OBJECT

 public:
  frmCritical(QtHost& host, QWidget* main);

  // CellView.
  void ShowModelCaption(const QString& caption) override { setWindowTitle(caption); }
  void BeforeKeyPress(CellBox* box) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createPanels();
  void createButtons();
  void setTabOrder();
};

}  // namespace keldray
