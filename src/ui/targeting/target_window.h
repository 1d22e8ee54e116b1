#pragma once

// frmTarget: the inputs that could reach a target, one row each, with gauges for how far the model
// has come from its starting value towards the target. The person applies changes row by row; after
// each one the solver recomputes every row from the new position.

#include <QWidget>
#include <array>

#include "ui/host/qt_host.h"
#include "ui/kit/screen_stack.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace keldray {

class CellBox;
class Resizer;
class frmDuPont;

class frmTarget : public QWidget, public CellView {
  Q_OBJECT

 public:
  static constexpr int kRowCount = 40;  // more than the longest candidate list the cells allow
  static constexpr int kPageRows = 15;  // rows on a printed page

  frmTarget(QtHost& host, QWidget* parent);

  // CellView. The rows show changes and solutions, never a cell's own value: ShowCell writes into
  // no box of this window, and refocusing the current cell leaves the focus where it is.
  QString ScreenCode() const override { return QStringLiteral("FD"); }
  CellBox* BoxForCell(int cell) const override {
    (void)cell;
    return nullptr;
  }
  QWidget* Window() override { return this; }
  void ShowModelCaption(const QString& caption) override { setWindowTitle(caption); }

  // The solver has a new candidate list: lay it out and bring the window up.
  void ShowNewList();
  // Brings the window up as it stands.
  void ShowWindow();
  // Notes the screen stack as it stands before "FD" goes on top of it, for Accept and Cancel to
  // return to.
  void RememberScreens() { belowTarget_ = host_.screens(); }

  void ShowTargetHeader();
  void ShowTargetRows();
  // Applies one candidate change for box's cell: with takeWhole the candidate's whole solution,
  // otherwise the change typed into box.
  void ApplyTargetChange(CellBox* box, bool takeWhole);
  // Lays the list out to show at most 15 rows from row first on, for printing: 0 first keeps the
  // present layout, -1 restores it. Returns the first row of the next page, or -1 after the last.
  int PageTargetList(int first);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum Column { kEtr, kCurrent, kDescription, kChangeSoFar, kStillToGo, kColumnCount };
  struct Row {
    std::array<QLineEdit*, kColumnCount> boxes{};
    CellBox* ChangeSoFar() const;
  };
  struct SavedLayout {
    int windowHeight = 0;
    int panelHeight = 0;
    bool barShown = false;
  };

  // Construction (target_window.cpp).
  void createHeader();
  void createList();
  QLineEdit* createRowBox(int row, Column column, int cell);
  void createButtonsAndEndBoxes();
  void setTabOrder();

  // Activation, scrolling, keys and buttons (target_window.cpp).
  void Activated();
  void LayOutNewList();
  void ShowScrollBar(bool shown);
  void ScrollIntoView(int row);
  void FocusRow(int row);
  bool WindowKeyDown(int key);
  void EndTarget(bool keep);
  void Restart();
  void ReturnToScreenBelow();

  // The rows' boxes (target_rows.cpp).
  bool RowEvent(int row, Column column, QEvent* event);
  void BindRow(int row, int cell);
  void ColourStillToGo(int row);
  void TakeWhole(int row);

  QtHost& host_;
  std::array<QLineEdit*, 4> header_{};
  std::array<QProgressBar*, 3> gauges_{};
  std::array<Row, kRowCount> rows_{};
  std::array<QPushButton*, 3> buttons_{};
  std::array<CellBox*, 2> ends_{};
  QFrame* pnlWindow_ = nullptr;
  QFrame* pnlDetail_ = nullptr;
  QScrollBar* vsbFD_ = nullptr;
  Resizer* resizer_ = nullptr;
  int rowPitch_ = 0;          // pixels from one row to the next
  int visibleRows_ = 0;       // rows the list shows at once
  bool listPending_ = false;  // a new list not yet activated
  bool paging_ = false;
  int pressedRow_ = -1;  // the Still to Go box the mouse went down on
  SavedLayout saved_;
  ScreenStack belowTarget_;
};

// Adds the Target window and the busy window to the main window's windows built on first use, and
// wires the commands and the host's calls that open them.
void CreateTargetWindow(QtHost& host, frmDuPont& main);

}  // namespace keldray
