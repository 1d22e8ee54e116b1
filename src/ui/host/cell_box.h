#pragma once

#include <QLineEdit>
#include <QPalette>
#include <optional>
#include <QString>

namespace keldray {

class BoxHandlers;

// A box that shows one cell (or an end box, which shows none). Its events go to the shared box
// handlers, which decide what may be typed.
class CellBox : public QLineEdit {
  Q_OBJECT

 public:
  // screen: the window's screen code ("FA", ...); cell: the cell shown, -1 for an end box.
  CellBox(QWidget* parent, BoxHandlers& handlers, const QString& screen, int index, int cell);

  const QString& Screen() const { return screen_; }
  int Index() const { return index_; }
  int Cell() const { return cell_; }
  // For a window whose rows show whichever cells its list holds at the moment.
  void SetCell(int cell) { cell_ = cell; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void MatchSelectionLook();

  BoxHandlers& handlers_;
  QString screen_;
  int index_;
  int cell_;
  std::optional<QPalette> paletteBeforeBlank_;  // while a blank selection is hidden
};

}  // namespace keldray
