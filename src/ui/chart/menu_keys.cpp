#include "ui/chart/menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace keldray {

namespace {

// False when a menu on the way from the menu bar to the item is disabled.
bool Reachable(const QAction* item) {
  for (QObject* owner : item->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(owner);
    if (!menu) continue;
    if (!menu->menuAction()->isEnabled() || !menu->menuAction()->isVisible()) return false;
    return Reachable(menu->menuAction());
  }
  return true;
}

}  // namespace

MenuKeys::MenuKeys(QWidget& window, std::function<void()> prepare, std::function<void()> refocus)
    : QObject(&window), window_(window), prepare_(std::move(prepare)), refocus_(std::move(refocus)) {
  qApp->installEventFilter(this);
}

bool MenuKeys::inWindow(QObject* object) const {
  if (auto* widget = qobject_cast<QWidget*>(object)) return widget->window() == &window_;
  if (auto* window = qobject_cast<QWindow*>(object)) return window == window_.windowHandle();
  return false;
}

QAction* MenuKeys::shortcutItem(const QKeyEvent& key) const {
  if (key.key() == 0 || key.key() == Qt::Key_unknown) return nullptr;
  const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
  for (QAction* item : window_.findChildren<QAction*>()) {
    if (!item->shortcut().isEmpty() && item->shortcut().matches(pressed) == QKeySequence::ExactMatch) return item;
  }
  return nullptr;
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && inWindow(watched)) {
    if (QAction* item = shortcutItem(*static_cast<QKeyEvent*>(event))) {
      prepare_();
      if (!Reachable(item)) {
        // Claimed for the focused control, which has no use for it: the shortcut does not act.
        event->accept();
        return true;
      }
    }
  } else if (event->type() == QEvent::Hide && qobject_cast<QMenu*>(watched) && inWindow(watched->parent())) {
    menuClosed();
  }
  return QObject::eventFilter(watched, event);
}

void MenuKeys::menuClosed() {
  // Once the menu's command has run: a command that opened a dialog keeps the focus there, and
  // moving from one menu to the next is no closing.
  if (refocusPending_) return;
  refocusPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refocusPending_ = false;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
    refocus_();
  });
}

}  // namespace keldray
