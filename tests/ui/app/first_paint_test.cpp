// Work held back until a window's first paint.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QWidget>

#include "ui/app/first_paint_probe.h"

namespace keldray {
namespace {

// Counts the paints the window has had, seen before anything else watching it.
class PaintCount : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(AfterFirstPaint, RunsOnceWhenTheFirstPaintIsDone) {
  QWidget window;
  window.resize(300, 200);
  int runs = 0;
  int paintsAtRun = -1;
  PaintCount count;
  AfterFirstPaint(window, [&] {
    ++runs;
    paintsAtRun = count.paints;
  });
  window.installEventFilter(&count);

  // Built and laid out but never shown: no paint, so nothing runs.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);

  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
  EXPECT_GE(paintsAtRun, 1);

  // Later paints leave it alone.
  window.repaint();
  window.update();
  QTest::qWait(50);
  EXPECT_GT(count.paints, paintsAtRun);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace keldray
