#pragma once

// A person with a home and a profile of their own, who starts the program and leaves it. Nobody's
// settings are read or changed: the environment is put back after each test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripted_host.h"
#include "ui/help/about_window.h"
#include "support/temp_dir.h"
#include "ui/chart/main_window.h"
#include "ui/app/startup_sequence.h"

namespace keldray::testing {

class PersonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "KELDRAY_INI", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", home.Path().c_str(), 1);
    setenv("KELDRAY_INI", Profile().c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Leave();
    for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    saved_.clear();
  }

  // In a folder that the first start makes.
  std::string Profile() const { return home.File("config/KELDRAY.INI"); }
  // The program's windows, made but not started.
  void Build() {
    host = std::make_unique<ScriptedHost>();
    main = std::make_unique<frmDuPont>(*host);
    about = std::make_unique<frmAbout>(*host, main.get());
  }
  void Start(const QString& commandLine = {}) {
    Build();
    StartProgram(*host, *main, *about, commandLine);
    QApplication::processEvents();
  }
  // The windows go without the exit sequence.
  void Leave() {
    about.reset();
    main.reset();
    host.reset();
  }
  // A menu command as a person chooses it: the menu drops down (its opening rule runs), then the item.
  void Choose(const char* menu, const char* item) {
    main->PrepareMenu(QString::fromLatin1(menu));
    main->Action(QString::fromLatin1(item))->trigger();
  }
  Model& model() { return host->model(); }

  TempDir home;
  std::unique_ptr<ScriptedHost> host;
  std::unique_ptr<frmDuPont> main;
  std::unique_ptr<frmAbout> about;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace keldray::testing
