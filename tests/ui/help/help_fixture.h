/*
 * Builds the main window with its help routes attached, then gives each test ways to reach the
 * help service and its viewer, to find a widget by name in any top-level window, and to let queued
 * events run.
 */
#pragma once

// The main window with its view windows, file dialogs and help service, shown and active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "on_screen.h"
#include "scripted_host.h"
#include "ui/help/help_routes.h"
#include "ui/help/help_viewer.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/chart/main_window.h"
#include "ui/views/view_windows.h"

namespace keldray {

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateViewWindows(host, window);
    CreateFileDialogs(host, window);
    CreateHelp(host, window);
    ASSERT_TRUE(testing::ShowActive(window));
  }

  // The service is looked up as a child of the main window, so help() relies on CreateHelp having
  // run; the viewer itself can be null until a topic has been opened.
  HelpService* service() const { return window.findChild<HelpService*>(); }
  frmHelp* help() const { return service()->Window(); }
  template <typename T = QWidget>
  T* Find(const QString& name) const {
    for (QWidget* widget : QApplication::allWidgets()) {
      if (widget->objectName() == name && qobject_cast<T*>(widget)) return qobject_cast<T*>(widget);
    }
    return nullptr;
  }
  // Six rounds of processEvents let queued focus changes and show events finish before a test
  // sends keys.
  static void Settle() {
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
  }

  testing::ScriptedHost host;
  frmDuPont window{host};
};

}  // namespace keldray
