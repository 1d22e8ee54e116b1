// The Target window's header, its candidate rows and the changes applied from them.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <optional>

#include "model/model.h"
#include "solver/numeric.h"
#include "solver/target_solver.h"
#include "ui/host/cell_box.h"
#include "ui/host/entry_rules.h"
#include "ui/kit/score_bar.h"
#include "ui/kit/colour_schemes.h"
#include "ui/kit/colour_table.h"
#include "ui/kit/resizer.h"
#include "ui/targeting/target_window.h"

namespace keldray {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Unpacks 0xRRGGBB: red from bits 16 and up, then green and blue one byte each.
QColor ToColor(Rgb rgb) { return QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// The three gauges read as one bar from -100 % through 0 % and 100 % to 200 % of the way from the
// starting value to the target.
struct GaugeLevels {
  double left, middle, right;
};

GaugeLevels Gauges(double start, double current, double target) {
  // The sign flips when the target is below the start, so that moving towards the target always
  // counts as positive; a target equal to the start reads as fully reached (100).
  const double progress = NearlyEqual(target, start)
                              ? 100
                              : (current - start) * 100 * (target > start ? 1 : -1) / std::fabs(target - start);
  // From a start of 50 to a target of 100, a current value of 75 gives 50: left 100, middle 50,
  // right 0. A current value of 25 gives -50: left 50, middle and right 0. A current value of 150
  // gives 200: all three full.
  return {std::clamp(progress + 100, 0.0, 100.0), std::clamp(progress, 0.0, 100.0),
          std::clamp(progress - 100, 0.0, 100.0)};
}

// A refused change puts the previous one back as a plain number, without group marks.
QString PlainNumber(double value) { return QString::number(value, 'g', 15); }

}  // namespace

void frmTarget::ShowTargetHeader() {
  Model& model = host_.model();
  const int cell = model.Target.cell;
  // Leaves the header as it was when the target cell is not a cell of the model.
  if (!IsModelCell(cell)) return;
  const CellDef& target = model.cells[cell];
  const std::string_view name = target.TrimmedName();
  header_[0]->setText(QString::fromUtf8(name.data(), qsizetype(name.size())));
  header_[1]->setText(Text(model.FormatCellValue(target.SavedValue, cell)));
  header_[2]->setText(Text(model.FormatCellValue(target.Value, cell)));
  header_[3]->setText(Text(model.FormatCellValue(model.Target.value, cell)));
  const GaugeLevels levels = Gauges(target.SavedValue, target.Value, model.Target.value);
  gauges_[0]->setValue(int(std::lround(levels.left)));
  gauges_[1]->setValue(int(std::lround(levels.middle)));
  gauges_[2]->setValue(int(std::lround(levels.right)));
}

void frmTarget::ShowTargetRows() {
  Model& model = host_.model();
  const TargetList& list = model.Target;
  // The target list's cells and scores are indexed from 1, so row r shows entry r + 1; at most
  // kRowCount rows are filled.
  const int rows = std::min(list.count, kRowCount);
  bool rebound = false;
  for (int r = 0; r < rows; ++r) {
    // Only a row whose candidate has changed gets a new Change So Far box.
    if (rows_[r].ChangeSoFar()->Cell() == list.cells[r + 1]) continue;
    BindRow(r, list.cells[r + 1]);
    rebound = true;
  }
  // New boxes have default colours and are not yet in the tab chain, so the recolouring and the
  // tab order are only redone after a rebind.
  if (rebound) {
    ColourWindow(this, model.ColourScheme);
    setTabOrder();
  }
  for (int r = 0; r < rows; ++r) {
    const int cell = list.cells[r + 1];
    const CellDef& c = model.cells[cell];
    const std::array<QLineEdit*, kColumnCount>& box = rows_[r].boxes;
    box[kEtr]->setText(QString::number(list.scores[r + 1], 'f', 0));
    box[kCurrent]->setText(Text(model.FormatCellValue(c.SavedValue, cell)));
    const std::string_view name = c.TrimmedName();
    box[kDescription]->setText(' ' + QString::fromUtf8(name.data(), qsizetype(name.size())));
    // Keeps the start of a long name in view rather than its end.
    box[kDescription]->setCursorPosition(0);
    ShowScoreBar(box[kDescription], list.scores[r + 1]);
    // Change So Far is the current value less the saved one; Still to Go is the entry value less
    // the current one.
    box[kChangeSoFar]->setText(Text(model.FormatCellValue(c.Value - c.SavedValue, cell)));
    box[kStillToGo]->setText(Text(model.FormatCellValue(c.EntryValue - c.Value, cell)));

    ColourStillToGo(r);
  }
}

// A candidate that gets only part of the way stands out in its Still to Go figure.
void frmTarget::ColourStillToGo(int row) {
  const Model& model = host_.model();
  // Rows past the list, or past the boxes, are left alone.
  if (row >= std::min(model.Target.count, kRowCount)) return;
  const bool partial = (model.cells[model.Target.cells[size_t(row + 1)]].Marks & marks::Partial) != 0;
  QLineEdit* box = rows_[row].boxes[kStillToGo];
  box->setToolTip(partial ? QStringLiteral("Only partly: this input alone gets only part of the way to the target, "
                                           "as far as its limits allow. Click to take this change.")
                          : QStringLiteral("Click to take the whole change: the target is then reached."));
  const QColor text = ToColor(NewColor(model.ColourScheme, "L", partial ? 'F' : 'T'));
  // Returning when the colour already matches matters: setPalette raises a PaletteChange, which
  // RowEvent answers by queuing this method again, so it would otherwise loop without end.
  if (box->palette().color(QPalette::Text) == text) return;
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Base, ToColor(NewColor(model.ColourScheme, "L", partial ? 'B' : 'E')));
  box->setPalette(palette);
}

// A cell box shows one cell for life: a row whose candidate changes gets a new Change So Far box,
// in the design place and size the resizer scales from.
void frmTarget::BindRow(int row, int cell) {
  CellBox* old = rows_[row].ChangeSoFar();
  // The new box has its design geometry, which the resizer records before the box is scaled by the
  // current ratios to match its neighbours.
  auto* box = static_cast<CellBox*>(createRowBox(row, kChangeSoFar, cell));
  resizer_->Add(box);
  const double sx = resizer_->ScaleX(), sy = resizer_->ScaleY();
  const QRect g = box->geometry();
  box->setGeometry(int(std::lround(g.x() * sx)), int(std::lround(g.y() * sy)), int(std::lround(g.width() * sx)),
                   int(std::lround(g.height() * sy)));
  QFont font = box->font();
  font.setPointSizeF(std::max(1.0, font.pointSizeF() * std::min(sx, sy)));
  box->setFont(font);
  // Copies the old box's own hidden state, not whether its parent is showing.
  box->setVisible(!old->isHidden());
  const bool focused = old->hasFocus();
  // The row points at the new box before the old one is deleted, and the focus is read before the
  // deletion, so nothing reads the deleted box.
  rows_[row].boxes[kChangeSoFar] = box;
  delete old;
  if (focused) box->setFocus(Qt::OtherFocusReason);
}

// Only Change So Far takes typing. A click on Still to Go takes the row's whole solution; the other
// columns beep and hand the focus to the row's Change So Far box.
bool frmTarget::RowEvent(int row, Column column, QEvent* event) {
  auto passFocus = [this, row] {
    // Queued so that the focus moves after the current event has been handled.
    QMetaObject::invokeMethod(
        this, [this, row] { rows_[row].ChangeSoFar()->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
  };
  const QEvent::Type type = event->type();
  switch (column) {
    case kChangeSoFar:
      // Focus in a Change So Far box scrolls its row into view, but only for rows that hold a
      // candidate.
      if (type == QEvent::FocusIn && row < host_.model().Target.count) ScrollIntoView(row);
      return false;
    case kStillToGo:
      switch (type) {
        case QEvent::MouseButtonPress:
          pressedRow_ = row;
          return true;
        case QEvent::MouseButtonDblClick:
          return true;
        case QEvent::MouseButtonRelease: {
          // A click needs both the press and the release on this row, with the release inside the
          // box. The second click of a double click arrives as DblClick, so pressedRow_ stays -1
          // and its release takes nothing.
          const bool click = pressedRow_ == row && rows_[row].boxes[kStillToGo]->rect().contains(
                                                       static_cast<QMouseEvent*>(event)->position().toPoint());
          pressedRow_ = -1;
          if (click && row < host_.model().Target.count) TakeWhole(row);
          return true;
        }
        case QEvent::FocusIn:
          // Focus that arrives by mouse stays, so that the click can complete; focus that arrives
          // any other way moves on to Change So Far.
          if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) passFocus();
          return false;
        case QEvent::KeyPress:
          QApplication::beep();
          passFocus();
          return true;
        case QEvent::PaletteChange:
          // A new colour scheme colours every box alike: the partial mark comes back after it.
          if (row < host_.model().Target.count) {
            QMetaObject::invokeMethod(
                this, [this, row] { ColourStillToGo(row); }, Qt::QueuedConnection);
          }
          return false;
        default:
          return false;
      }
    default:
      switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
          QApplication::beep();
          return true;
        case QEvent::FocusIn:
          passFocus();
          return false;
        default:
          return false;
      }
  }
}

void frmTarget::TakeWhole(int row) {
  Model& model = host_.model();
  const int cell = model.Target.cells[row + 1];
  // Makes this candidate the current cell before the change is applied.
  model.CurrentCell = cell;
  CellBox* box = rows_[row].ChangeSoFar();
  const CellDef& c = model.cells[cell];
  // Writes the whole change, entry value less saved value, into the box; takeWhole then keeps the
  // box's text from being read back as typed.
  box->setText(Text(model.FormatCellValue(c.EntryValue - c.SavedValue, cell)));
  ApplyTargetChange(box, true);
}

void frmTarget::ApplyTargetChange(CellBox* box, bool takeWhole) {
  Model& model = host_.model();
  const int cell = box->Cell();
  if (!IsModelCell(cell)) return;
  const CellDef& c = model.cells[cell];
  // Rounded to the cell's precision, so that a refused change puts back the figure the box showed.
  const double before = model.cells.RoundToCellPrecision(c.Value - c.SavedValue, cell);
  std::optional<double> typed;
  // Text that does not parse counts as 0; when the whole change is taken, typed stays empty.
  if (!takeWhole) typed = TypedValue(box->text().trimmed().toStdString()).value_or(0);
  switch (keldray::ApplyTargetChange(model, cell, typed)) {
    case TargetChange::Applied:
      // The change may alter the list itself, so the header and every row are redrawn, and a row
      // may be rebound.
      ShowTargetHeader();
      ShowTargetRows();
      break;
    case TargetChange::OutOfRange:
    case TargetChange::Refused:
      // Both refusals put back the previous change, written as a plain number.
      box->setText(PlainNumber(before));
      break;
  }
}

}  // namespace keldray
