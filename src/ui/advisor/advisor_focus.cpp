// How the focus moves through the advisor's list: value rows, the sentinels that scroll, the
// scroll bar, the description boxes and the key-word box's arrow keys.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "ui/advisor/advisor_window.h"

namespace keldray {

AdvisorBox::AdvisorBox(frmHelpDataEntry& window, QWidget* parent, BoxHandlers& handlers, int index)
    : CellBox(parent, handlers, QStringLiteral("FH"), index, -1), window_(&window) {
  setObjectName(QStringLiteral("txtCur_%1").arg(index));
  setFrame(false);
}

void AdvisorBox::focusInEvent(QFocusEvent* event) {
  if (window_ && window_->CurGotFocus(this)) {
    CellBox::focusInEvent(event);
  } else {
    QLineEdit::focusInEvent(event);  // a sentinel or a row without a field: the shared handlers stay out
  }
}

void AdvisorBox::focusOutEvent(QFocusEvent* event) {
  if (!window_) return QLineEdit::focusOutEvent(event);
  window_->CurLostFocus();
  CellBox::focusOutEvent(event);  // enters a changed value when the box shows a field
}

bool frmHelpDataEntry::TabStop(int row) const { return (Cur(row)->focusPolicy() & Qt::TabFocus) != 0; }

void frmHelpDataEntry::FocusLater(QWidget* control) {
  QMetaObject::invokeMethod(
      this,
      [control = QPointer(control)] {
        if (control) control->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

bool frmHelpDataEntry::CurGotFocus(AdvisorBox* box) {
  const int i = box->Index();
  if (i == kTopSentinel || i == kBottomSentinel) {
    const bool fromRow = leavingRow_;
    QMetaObject::invokeMethod(
        this,
        [this, i, fromRow] {
          leavingRow_ = fromRow;
          Dummy_txtCur_GotFocus(i);
        },
        Qt::QueuedConnection);
    return false;
  }
  const int cell = CellForBox(host_.model().cells, &CellDef::BoxFH, i);
  if (cell < 1) {
    // A synonym or an empty row: on to the nearest field row above, or the top sentinel.
    host_.model().CurrentCell = -1;
    int above = i - 1;
    while (above > 0 && !TabStop(above)) --above;
    FocusLater(Cur(above));
    return false;
  }
  box->SetCell(cell);
  selectedRow_ = i;
  ShowWhy();
  ShowHelpFieldState();
  helpField_->setEnabled(true);
  return true;
}

void frmHelpDataEntry::CurLostFocus() { leavingRow_ = true; }

void frmHelpDataEntry::ScrollTo(int top) {
  {
    const QSignalBlocker blocker(scrollBar_);
    scrollBar_->setValue(top);
  }
  Show_Candidates();
}

void frmHelpDataEntry::ScrollChanged() {
  int remembered = 0;
  for (int i = 1; i <= kAdvisorRows; ++i) {
    if (Cur(i)->hasFocus()) remembered = i;
  }
  // The row being left enters its value before the rows change under it.
  if (remembered > 0) help_->setFocus();
  Show_Candidates();
  if (remembered == 0) return;
  for (int d = 0; d <= kAdvisorRows; ++d) {
    for (int row : {remembered - d, remembered + d}) {
      if (row >= 1 && row <= kAdvisorRows && TabStop(row)) {
        Cur(row)->setFocus();
        return;
      }
    }
  }
}

void frmHelpDataEntry::Dummy_txtCur_GotFocus(int sentinel) {
  const int k = scrollBar_->pageStep();
  const int value = scrollBar_->value();
  const int maximum = scrollBar_->maximum();
  const bool shown = scrollBar_->isVisible();
  auto firstTabStopFrom = [this](int row) -> QWidget* {
    for (; row <= kAdvisorRows; ++row) {
      if (TabStop(row)) return Cur(row);
    }
    return ok_;
  };
  if (sentinel == kTopSentinel && leavingRow_) {  // Shift+Tab from the first row
    if (shown && value > 0) {
      const int scrolled = std::min(k, value);
      ScrollTo(value - scrolled);
      Cur(scrolled)->setFocus();  // the row just above the old first row
    } else {
      keyWord_->setFocus();
    }
  } else if (sentinel == kTopSentinel) {  // Tab from the key-word box
    ScrollTo(0);
    firstTabStopFrom(1)->setFocus();
  } else if (!leavingRow_) {  // Shift+Tab from "&OK"
    if (shown) ScrollTo(maximum);
    Cur(kAdvisorRows)->setFocus();
  } else if (!shown || value >= maximum) {  // Tab from the last row, nothing below
    ok_->setFocus();
  } else {
    const int scrolled = std::min(k, maximum - value);
    ScrollTo(value + scrolled);
    firstTabStopFrom(kAdvisorRows + 1 - scrolled)->setFocus();  // the row just below the old last row
  }
}

bool frmHelpDataEntry::KeyWordKeyDown(QKeyEvent* event) {
  const bool nothingSelected = !keyWord_->hasSelectedText();
  const int caret = keyWord_->cursorPosition();
  const bool empty = keyWord_->text().isEmpty();
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
    QApplication::beep();
    return true;
  }
  if (event->modifiers() != Qt::NoModifier) return false;
  if (event->key() == Qt::Key_Left && (empty || (caret == 0 && nothingSelected))) {
    focusNextPrevChild(false);
    return true;
  }
  if (event->key() == Qt::Key_Right && (empty || (caret == keyWord_->text().size() && nothingSelected))) {
    focusNextPrevChild(true);
    return true;
  }
  return false;
}

bool frmHelpDataEntry::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == keyWord_ || watched == ok_ || watched == help_) {
    if (type == QEvent::FocusIn) ShowHelpFieldState();
    if (type == QEvent::FocusOut && watched != help_) leavingRow_ = false;
  }
  if (watched == keyWord_ && type == QEvent::KeyPress && KeyWordKeyDown(static_cast<QKeyEvent*>(event))) return true;
  for (int i = 1; i <= kAdvisorRows; ++i) {
    if (watched != Des(i)) continue;
    if (type == QEvent::FocusIn) FocusLater(Cur(i));
    if (type == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (host_.handlers().WindowKeyDown(key->key())) return true;
      if (!key->text().isEmpty()) {
        QApplication::beep();
        return true;
      }
    }
  }
  return ViewWindow::eventFilter(watched, event);
}

}  // namespace keldray
