#pragma once

// The main window with its Target window and the whole example model on the chart, in front: the
// starting point of the Target window's tests and of the printed target list.
#include <gtest/gtest.h>

#include <QApplication>

#include "made_up_target_list.h"
#include "on_screen.h"
#include "scripted_host.h"
#include "support/example_models.h"
#include "ui/chart/main_window.h"
#include "ui/targeting/target_window.h"

namespace keldray::testing {

class TargetWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTargetWindow(host, window);
    target = &window.Windows().Get<frmTarget>();
    ASSERT_NE(target, nullptr);
    ShowWholeModel(model(), window);
    Arrange();
    ASSERT_TRUE(ShowActive(window));
  }
  // Runs with the model on the chart, before the main window comes to the front.
  virtual void Arrange() {}

  Model& model() { return host.model(); }

  static void Settle() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
  }
  // A list of count candidates made up for the window alone, scored from 999 down.
  void ShowMadeUpList(int count) {
    ShowMadeUpTargetList(host, count);
    Settle();
  }

  ScriptedHost host;
  frmDuPont window{host};
  frmTarget* target = nullptr;
};

}  // namespace keldray::testing
