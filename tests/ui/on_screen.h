#pragma once

// The main window as the window tests start from: on screen, in front, with a model in its boxes.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "support/example_models.h"
#include "ui/chart/main_window.h"

namespace keldray::testing {

// Shows the window and makes it the active one, as a person's click would, so that keys and focus
// reach it. False when the window system never made it active.
[[nodiscard]] inline bool ShowActive(QWidget& window) {
  window.show();
  QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window);
}

// The whole example model (Revenue 1,000, one year) in the window's boxes, every cell shown.
inline void ShowWholeModel(Model& model, frmDuPont& window) {
  LoadWholeModelExample(model);
  model.ShowAllCells();
  window.ShowModes();
}

}  // namespace keldray::testing
