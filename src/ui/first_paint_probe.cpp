/*
 * Ends the program after a window's first paint when the environment variable is set, by
 * installing an event filter on that window that reacts once to a Paint event.
 */
#include "ui/first_paint_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace keldray {

namespace {

class FirstPaintProbe : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // seen_ stops any later Paint events that arrive before the queued exit runs from queuing a
    // second report.
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, this, [] {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    // The event is always passed on, so the probe never stops the paint it watches.
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

}  // namespace

void ExitAfterFirstPaint(QWidget& window) {
  if (qEnvironmentVariableIsEmpty(kExitAfterPaintVariable)) return;
  window.installEventFilter(new FirstPaintProbe(&window));
}

}  // namespace keldray
