#pragma once

// What keeps a window's menu bar honest while no menu is open. Before a key that is the shortcut of
// one of its items acts, every menu's opening rule runs, so the shortcut acts exactly when its item
// would be enabled if its menu were opened now; an item inside a disabled menu is out of reach and
// its key is swallowed. After any of its menus closes, the keyboard goes back to the current cell.

#include <QObject>
#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

namespace keldray {

class MenuKeys : public QObject {
 public:
  // prepare runs every menu's opening rule; refocus gives the focus back to the current cell.
  MenuKeys(QWidget& window, std::function<void()> prepare, std::function<void()> refocus);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inWindow(QObject* object) const;
  QAction* shortcutItem(const QKeyEvent& key) const;
  void menuClosed();

  QWidget& window_;
  std::function<void()> prepare_;
  std::function<void()> refocus_;
  bool refocusPending_ = false;
};

}  // namespace keldray
