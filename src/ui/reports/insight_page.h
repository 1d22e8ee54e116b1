#pragma once

// A Bridge or Sensitivity window as one printed page: without its buttons, with the model's name,
// and with the table or chart that scrolls in the window at its full length, the rest of the window
// moved down below it. The window is as before once the page is gone.

#include <QPainter>
#include <QSize>

#include "ui/reports/print_changes.h"

class QAbstractScrollArea;

namespace keldray {

class InsightWindow;

class InsightPage {
 public:
  explicit InsightPage(InsightWindow& window);

  // The page's picture, in the window's pixels.
  QSize Size() const;
  void Paint(QPainter& painter) const;

 private:
  InsightWindow& window_;
  HiddenForPrint commands_;
  ShownForPrint modelName_;
  QAbstractScrollArea* long_;
  int fullHeight_;  // of the long part, everything in it showing
};

}  // namespace keldray
