/*
 * Defers a callback until a widget's first paint. A watcher object, parented to the window, is
 * installed as the window's event filter; the first paint event it sees queues the callback on a
 * zero-time timer, and the watcher then removes itself. ExitAfterFirstPaint uses this to print and
 * end the program when its variable is set.
 */
#include "ui/app/first_paint_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace keldray {

namespace {

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && then_) {
      // std::exchange empties then_, so a later paint cannot queue the callback again; with this
      // as the timer's context, the queued call is dropped if the watcher dies with its window
      // first.
      QTimer::singleShot(0, this, std::exchange(then_, nullptr));
      watched->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> then) {
  window.installEventFilter(new FirstPaintWatch(window, std::move(then)));
}

void ExitAfterFirstPaint(QWidget& window) {
  if (qEnvironmentVariableIsEmpty(kExitAfterPaintVariable)) return;
  AfterFirstPaint(window, [] {
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
}

}  // namespace keldray
