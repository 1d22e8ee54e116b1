/*
 * Shows a greyed menu item's status tip on a status bar while the pointer rests on it.
 * ShowGreyedItemTips makes a GreyedItemTips parented to the menu, so it is destroyed with the
 * menu. It turns on mouse tracking and filters the menu's events: each pointer move looks up the
 * action under the pointer, and Leave or Hide clear the tip. Show keeps the text it last put up in
 * shown_, so repeated moves over one item change nothing.
 */
#include "ui/kit/greyed_item_tips.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>

namespace keldray {

namespace {

class GreyedItemTips : public QObject {
 public:
  GreyedItemTips(QMenu* menu, QStatusBar* statusLine) : QObject(menu), menu_(menu), statusLine_(statusLine) {
    // Without tracking the menu would get MouseMove only while a button is held.
    menu->setMouseTracking(true);
    menu->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The status bar is held by QPointer, so once it is destroyed the filter does nothing.
    if (!statusLine_) return false;
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QAction* action = menu_->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        Show(action && !action->isEnabled() ? action->statusTip() : QString());
        break;
      }
      case QEvent::Leave:
      case QEvent::Hide:
        Show(QString());
        break;
      default:
        break;
    }
    // Never consumes an event, so the menu's own handling goes on.
    return false;
  }

 private:
  // Only this filter's own text is cleared: an enabled item's tip is the menu's to show.
  void Show(const QString& tip) {
    if (tip == shown_) return;
    if (tip.isEmpty()) {
      // Clears only while the status line still shows this tip, leaving any message put up since.
      if (statusLine_->currentMessage() == shown_) statusLine_->clearMessage();
    } else {
      statusLine_->showMessage(tip);
    }
    shown_ = tip;
  }

  QMenu* menu_;
  QPointer<QStatusBar> statusLine_;
  QString shown_;
};

}  // namespace

void ShowGreyedItemTips(QMenu* menu, QStatusBar* statusLine) { new GreyedItemTips(menu, statusLine); }

}  // namespace keldray
