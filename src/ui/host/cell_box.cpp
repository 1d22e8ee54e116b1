#include "ui/host/cell_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include "model/help_topics.h"
#include "ui/host/box_handlers.h"

namespace keldray {

CellBox::CellBox(QWidget* parent, BoxHandlers& handlers, const QString& screen, int index, int cell)
    : QLineEdit(parent), handlers_(handlers), screen_(screen), index_(index), cell_(cell) {
  setObjectName(QStringLiteral("txt%1_%2").arg(screen).arg(index));
  setFrame(false);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setTextMargins(0, 0, 2, 0);
  // F1 opens the topic of the cell; a window may give its box another.
  if (const int topic = CellHelpTopic(cell); topic > 0) setProperty("helpTopic", topic);
}

void CellBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  handlers_.GotFocus(this);
}

void CellBox::focusOutEvent(QFocusEvent* event) {
  // A message box taking the focus for a moment is not the person leaving the box.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
    handlers_.LostFocus(this);
  }
  QLineEdit::focusOutEvent(event);
}

void CellBox::keyPressEvent(QKeyEvent* event) {
  if (handlers_.WindowKeyDown(event->key())) return;
  if (handlers_.KeyDown(this, event)) return;
  if (handlers_.KeyPress(this, event)) return;
  QLineEdit::keyPressEvent(event);
}

bool CellBox::event(QEvent* event) {
  // The box's own copy, cut and paste shortcuts would bypass the figure rules.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
      // Ctrl+C, X and V are the box's own (with the figure rules); every other Ctrl key is a
      // menu shortcut, not the box's undo or select-all.
      const bool own = key->key() == Qt::Key_C || key->key() == Qt::Key_X || key->key() == Qt::Key_V;
      own ? event->accept() : event->ignore();
      return true;
    }
  }
  return QLineEdit::event(event);
}

// Copy and paste go through the figure rules, never the text box's own menu.
void CellBox::contextMenuEvent(QContextMenuEvent* event) { handlers_.ShowMenu(this, event->globalPos()); }

void CellBox::mousePressEvent(QMouseEvent* event) {
  handlers_.MouseDown();
  QLineEdit::mousePressEvent(event);
}

void CellBox::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  handlers_.MouseUp(this);
}

}  // namespace keldray
