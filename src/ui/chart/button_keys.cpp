/*
 * Makes Enter and keypad Enter, pressed with no other modifier, click a push button. That is the
 * focused button or, outside dialogs, the window's visible and enabled default button when the
 * focused control does not use Enter itself. A single application-wide event filter, installed by
 * the constructor, sees every key press aimed at the focus widget.
 */
#include "ui/chart/button_keys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace keldray {

namespace {

// Controls that take Enter for themselves: a figure or text box enters or breaks the line.
bool TakesEnter(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
}

QPushButton* DefaultButton(QWidget* window) {
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isVisible() && button->isEnabled()) return button;
  }
  return nullptr;
}

}  // namespace

ButtonKeys::ButtonKeys(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
  // Only presses delivered to the focus widget count, so a press passed on to a parent is not
  // handled a second time.
  if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
      (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    return false;
  }
  auto* widget = static_cast<QWidget*>(watched);
  QPushButton* button = qobject_cast<QPushButton*>(widget);
  // Dialogs keep their own default-button handling.
  if (!button && !TakesEnter(widget) && !qobject_cast<QDialog*>(widget->window())) {
    button = DefaultButton(widget->window());
  }
  // A button that does not take the default on focus leaves Enter to the window's default button.
  if (button && !button->autoDefault() && !button->isDefault()) {
    if (QPushButton* preferred = DefaultButton(widget->window())) button = preferred;
  }
  if (!button || !button->isEnabled()) return false;
  button->click();
  // Returning true consumes the key, so the focused widget never sees the Enter that became a
  // click.
  return true;
}

}  // namespace keldray
