#pragma once

// What the side windows share: a window laid out in twips whose boxes show cells through one of
// the cell table's box fields, whose keys are previewed for the focus moves, and whose buttons tell
// the end boxes from which side the focus comes back.

#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>

#include "model/cell_table.h"
#include "ui/host/qt_host.h"
#include "ui/kit/widget_look.h"

class QLabel;
class QPushButton;

namespace keldray {

class CellBox;
class Resizer;

// The cell table's box index of one window: &CellDef::BoxFB, ...
using BoxField = std::int16_t CellDef::*;

// The first cell (1 to 83) whose box in the window is index; -1 when no cell has that box.
int CellForBox(const CellTable& cells, BoxField field, int index);

class ViewWindow : public QWidget, public CellView {
  Q_OBJECT

 public:
  // width and height: the client area at its design size, in twips. field: null for a window whose
  // box is written by the period display rather than by the cell display.
  ViewWindow(QtHost& host, QWidget* parent, Qt::WindowFlags flags, const QString& name, const QString& screen,
             BoxField field, int width, int height);

  // CellView.
  QString ScreenCode() const override { return screen_; }
  CellBox* BoxForCell(int cell) const override;
  QWidget* Window() override { return this; }

  CellBox* Box(int index) const;
  QPushButton* Button(int index) const;
  // Shows the window in front and gives it the keyboard.
  void ShowInFront();

 signals:
  // The window was put away by one of its buttons or a close request.
  void Finished();

 protected:
  // A box showing the cell whose box field is index (an end box when none is), at a place in twips.
  CellBox* AddBox(QWidget* parent, int index, int x, int y, int width, int height, char tag, int helpTopic);
  // A box showing a given cell.
  CellBox* AddCellBox(QWidget* parent, int index, int cell, int x, int y, int width, int height, char tag,
                      int helpTopic);
  // An end box: hidden, showing no cell, passing the focus on by its text ("Left" or "Right").
  CellBox* AddEndBox(QWidget* parent, int index, const QString& text, int x, int y);
  QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int width, int height,
                   char tag, const QFont& font);
  // cmd + screen code + _index, class "B"; on the window unless a parent is given.
  QPushButton* AddButton(int index, const QString& caption, int x, int y, int width, int height, int helpTopic,
                         QWidget* parent = nullptr);
  // After the controls: records the design for the resizer, colours the window, centres it.
  void FinishLayout();
  // Hides the window and tells whoever opened it.
  void Finish();

  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QtHost& host_;
  Resizer* resizer_ = nullptr;

 private:
  QString screen_;
  BoxField field_;
  std::map<int, CellBox*> boxes_;
  std::map<int, QPushButton*> buttons_;
};

}  // namespace keldray
