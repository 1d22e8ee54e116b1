#pragma once

// What the Bridge and Sensitivity windows share: a window laid out in twips with the shared resizer,
// coloured with the other windows, a chooser of the result cell, and figures worked out again from
// the model whenever the window comes up, a chooser changes or the model changes.

#include <QString>
#include <QWidget>
#include <vector>

#include "ui/host/qt_host.h"

class QAbstractScrollArea;
class QComboBox;
class QLabel;
class QPushButton;

namespace keldray {

class Resizer;

class InsightWindow : public QWidget, public CellView {
  Q_OBJECT

 public:
  // width and height: the client area at its design size, in twips.
  InsightWindow(QtHost& host, QWidget* parent, const QString& name, const QString& caption, const QString& screen,
                int width, int height);

  // CellView: the charts show figures worked out from the cells, never a cell's own box.
  QString ScreenCode() const override { return screen_; }
  CellBox* BoxForCell(int) const override { return nullptr; }
  QWidget* Window() override { return this; }

  // CellView: the model's name, shown only on a printed page.
  void ShowModelCaption(const QString& caption) override;

  QComboBox* ResultChooser() const { return result_; }
  // The result cell chosen.
  int ChosenCell() const;
  // Works the figures out from the model as it now stands.
  virtual void Refresh() = 0;
  // Refresh once the present command has finished (the model may be half way through an entry).
  void RefreshLater();

  // For printing: the buttons, the label with the model's name, and the table or chart that may hold
  // more than the window shows.
  std::vector<QWidget*> Commands() const;
  QLabel* ModelName() const { return modelName_; }
  virtual QAbstractScrollArea* LongPart() const = 0;

 signals:
  // "&Print": the window is to be printed.
  void PrintAsked();

 protected:
  // The result chooser: every calculated cell, the usual results first.
  QComboBox* AddResultChooser(int x, int y, int width, int height, int chosen);
  QLabel* AddLabel(const QString& name, const QString& text, int x, int y, int width, int height, double points = 8.25);
  // "&Print" and "&Close" along the bottom, named prefix_1 and prefix_0.
  void AddCommands(const QString& prefix);
  // A control the resizer scales with the window.
  void Place(QWidget* control, int x, int y, int width, int height);
  // After the controls: colours the window and centres it.
  void FinishLayout();

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  QtHost& host_;

 private:
  QString screen_;
  QComboBox* result_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* modelName_ = nullptr;
  Resizer* resizer_ = nullptr;
  bool refreshPending_ = false;
};

}  // namespace keldray
