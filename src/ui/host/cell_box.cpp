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
  connect(this, &QLineEdit::textChanged, this, &CellBox::MatchSelectionLook);
}

// A box being typed into holds a run of spaces, selected so that the first key replaces it: shown
// in the selection colour it reads as a solid bar, so a blank selection is drawn in the box's own
// colours and only the caret shows. The box's palette is put back whole afterwards, so that it
// goes on taking its selection colour from its window (a report printed in grey greys it).
void CellBox::MatchSelectionLook() {
  const bool blank = text().trimmed().isEmpty();
  if (!blank) {
    if (paletteBeforeBlank_) {
      const QPalette before = *paletteBeforeBlank_;
      paletteBeforeBlank_.reset();
      setPalette(before);
    }
    return;
  }
  if (!paletteBeforeBlank_) paletteBeforeBlank_ = palette();
  QPalette look = palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    look.setColor(group, QPalette::Highlight, look.color(group, QPalette::Base));
    look.setColor(group, QPalette::HighlightedText, look.color(group, QPalette::Text));
  }
  if (look != palette()) setPalette(look);
}

void CellBox::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() != QEvent::PaletteChange || !paletteBeforeBlank_) return;
  // A new colour scheme while blank: the palette to put back takes its colours too.
  const QPalette now = palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto r = QPalette::ColorRole(role);
      if (r == QPalette::Highlight || r == QPalette::HighlightedText) continue;
      if (now.brush(group, r) != paletteBeforeBlank_->brush(group, r)) paletteBeforeBlank_->setBrush(group, r, now.brush(group, r));
    }
  }
  MatchSelectionLook();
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
