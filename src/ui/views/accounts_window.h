#pragma once

// frmAccounts: the model as a profit-and-loss statement beside a balance sheet. Every figure is a
// cell box, typed into and back-solved exactly as on the chart.

#include "ui/host/view_kit.h"

class QLabel;

namespace keldray {

class Panel;

class frmAccounts : public ViewWindow {
  Q_OBJECT

 public:
  // ownerName: the main window's label whose text is the owner's name.
  frmAccounts(QtHost& host, QWidget* main, const QLabel* ownerName);

  // CellView.
  void ShowPeriodCaption(const QString& caption) override;
  void ShowModelCaption(const QString& caption) override;
  void BeforeKeyPress(CellBox* box) override;
  // Revenue's box is 1, then down the profit-and-loss column and down the balance sheet.
  int BoxTabIndex(int cell) const override;

  // The keyboard button stands only in Data Entry Mode.
  void ShowModes();
  // Back to the DuPont chart: hidden, the screen stack reset, the main window shown.
  void BackToChart();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createRules();
  void createRows();
  void createTitleAndLabels();
  void createButtons();
  void setTabOrder();
  // The title centred at the top and each subtotal caption exactly as wide as its text.
  void placeTitleAndCaptions();
  void updateKeyboardPicture();

  const QLabel* ownerName_;
  Panel* title_ = nullptr;
  QLabel* clientName_ = nullptr;
  QLabel* timePeriod_ = nullptr;
  QLabel* modelName_ = nullptr;
};

}  // namespace keldray
