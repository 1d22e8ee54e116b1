// The program as a whole: start-up, the file commands and exit, on real files.
#include "files/startup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "files/model_document.h"
#include "files/places.h"
#include "person_fixture.h"
#include "support/temp_dir.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/file_select_dialog.h"
#include "ui/chart/main_window.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// A person with a home of their own and no profile yet.
class ProgramTest : public testing::PersonTest {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    Build();
  }
  std::string Models() const { return home.File("Documents/Keldray/Models"); }
};

TEST_F(ProgramTest, FirstRunCopiesTheSamplesAndOffersTheDemo) {
  StartProgram(*host, *main, *about, "");
  for (std::string_view name : kSampleFiles) EXPECT_TRUE(fs::exists(Models() + "/" + std::string(name))) << name;
  EXPECT_EQ(host->profile().Read("Defaults", "UserDocsCopied"), "Y");
  const QAction* first = main->findChild<QAction*>(QStringLiteral("mnuFileName_1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text().toStdString(), "&1 " + Models() + "/DEMO1.FIN");
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(main->Action("mnuFileName_0")->isVisible());
  EXPECT_TRUE(model().DataEntryMode);  // a fresh program starts with an empty model in the mode
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(about->isVisible());
  EXPECT_TRUE(about->OkButton()->isVisibleTo(about.get()));
  EXPECT_EQ(about->VersionText(), "Version 7.02");
  EXPECT_TRUE(host->messages.empty()) << host->LastText();

  // The recent entry opens its file.
  main->findChild<QAction*>(QStringLiteral("mnuFileName_1"))->trigger();
  EXPECT_EQ(model().ModelPath, Models() + "/DEMO1.FIN");
  EXPECT_GT(model().cells[kRevenue].Value, 0);
}

TEST_F(ProgramTest, CommandLineOpensAModelButNotASwitch) {
  const std::string demo = home.File("Plan.FIN");
  fs::copy_file(ProgramFolder() + "/DEMO1.FIN", demo);
  StartProgram(*host, *main, *about, QString::fromStdString(demo));
  EXPECT_EQ(model().ModelPath, demo);
  EXPECT_EQ(main->windowTitle().toStdString(), model().ModelCaption);

  ProgramTest::TearDown();
  ProgramTest::SetUp();
  StartProgram(*host, *main, *about, "/P");
  EXPECT_EQ(model().ModelPath, "");
  EXPECT_EQ(model().ModelTitle, "Model1");
}

TEST_F(ProgramTest, SaveOpenAndTheSaveQuestion) {
  StartProgram(*host, *main, *about, "");
  model().EnterValue(kRevenue, 5000);
  const std::string path = home.File("Mine.FIN");
  host->chosenFiles = {path};
  Choose("mnuFile", "mnuFileSave");  // no file yet: Save asks as Save As does
  ASSERT_EQ(host->dialogs.size(), 1u);
  EXPECT_EQ(host->dialogs[0].title, "Keldray File Save");
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(model().ModelChanged);
  EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuFileName_1"))->text().toStdString(), "&1 " + path);

  // A new title takes the file away: the next Save asks again.
  ApplyDescription(model(), "Budget", "");
  host->chosenFiles = {std::nullopt};
  Choose("mnuFile", "mnuFileSave");
  EXPECT_EQ(host->dialogs.size(), 2u);
  EXPECT_EQ(host->dialogs[1].fileName, "Budget");

  // Yes to the save question, then a cancelled dialog: the new model, the rollover and the exit
  // that asked do not happen.
  const std::pair<const char*, const char*> commands[] = {
      {"mnuFile", "mnuFileNew"}, {"mnuAdvanced", "mnuAdvancedRollover"}, {"mnuFile", "mnuFileExit"}};
  for (const auto& [menu, command] : commands) {
    SCOPED_TRACE(command);
    host->answers = {Answer::Yes};
    host->chosenFiles = {std::nullopt};
    Choose(menu, command);
    EXPECT_EQ(model().cells[kRevenue].Value, 5000);
    EXPECT_NE(model().ModelTitle, "Rollover");
    EXPECT_TRUE(main->isVisible());
  }

  // Open gives back the saved model.
  host->answers = {Answer::No};
  host->chosenFiles = {path};
  Choose("mnuFile", "mnuFileOpen");
  EXPECT_EQ(model().ModelPath, path);
  EXPECT_EQ(model().cells[kRevenue].Value, 5000);
  EXPECT_EQ(host->dialogs.back().title, "Keldray File Open");
}

TEST_F(ProgramTest, ExitAsksAndWritesTheProfile) {
  StartProgram(*host, *main, *about, "");
  model().EnterValue(kRevenue, 5000);
  model().ModelPath = home.File("Unsaved.FIN");
  host->answers = {Answer::Cancel};
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());

  host->answers = {Answer::No};
  EXPECT_TRUE(main->close());
  EXPECT_FALSE(fs::exists(home.File("Unsaved.FIN")));
  EXPECT_EQ(host->profile().Read("Defaults", "RecentFile1"), Models() + "/DEMO1.FIN");
  EXPECT_FALSE(host->profile().Read("Screen", "ScreenWidth").empty());
}

TEST_F(ProgramTest, PackageImportsAndColoursAreOffered) {
  StartProgram(*host, *main, *about, "");
  const std::pair<const char*, const char*> imports[] = {{"mnuFileImportFundvale", "fundvale-sample.txt"},
                                                         {"mnuFileImportBrackle", "brackle-sample.txt"},
                                                         {"mnuFileImportLedgrix", "ledgrix-sample.txt"}};
  for (const auto& [item, sample] : imports) {
    SCOPED_TRACE(item);
    model().ModelChanged = false;  // no save question
    NewModel(model());
    ASSERT_EQ(model().cells[kRevenue].Value, 0);
    EXPECT_TRUE(main->Action(item)->isVisible());
    host->chosenFiles = {ProgramFolder() + "/import/" + sample};
    Choose("mnuFileImport", item);
    EXPECT_TRUE(host->chosenFiles.empty());  // the import asked for its file
    EXPECT_GT(model().cells[kRevenue].Value, 0);
  }
  EXPECT_TRUE(main->Menu("mnuOptionsColors")->menuAction()->isVisible());
  const std::pair<const char*, int> schemes[] = {
      {"mnuOptionsColorsTraditional", 2}, {"mnuOptionsColorsMonochrome", 0}, {"mnuOptionsColorsDefault", 1}};
  for (const auto& [item, scheme] : schemes) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(main->Action(item)->isVisible());
    Choose("mnuOptionsColors", item);
    EXPECT_EQ(model().ColourScheme, scheme);
    EXPECT_TRUE(main->Action(item)->isChecked());
    EXPECT_EQ(host->profile().Read("Defaults", "Color"), std::to_string(scheme));
  }
}

// The real file dialog: notes the folder it starts in, then chooses path (or cancels when empty).
std::string DialogStart(QtHost& host, const std::string& title, const std::string& path) {
  std::string start;
  QTimer::singleShot(0, [&start, path] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    start = box->directory().absolutePath().toStdString();
    if (path.empty()) {
      box->reject();
      return;
    }
    box->selectFile(QString::fromStdString(path));
    QMetaObject::invokeMethod(box, "accept");
  });
  const auto chosen = host.QtHost::ChooseFile({FileDialog::Kind::Open, title, "FIN", "All Files (*.*)|*.*", ""});
  EXPECT_EQ(chosen.value_or(""), path);
  return start;
}

TEST_F(ProgramTest, FileDialogsStartWhereThePersonWorks) {
  StartProgram(*host, *main, *about, "");
  const std::string elsewhere = home.File("elsewhere");
  fs::create_directories(elsewhere);
  fs::copy_file(ProgramFolder() + "/DEMO1.FIN", elsewhere + "/Other.FIN");
  const std::string canonicalModels = fs::canonical(Models()).string();
  const std::string canonicalElsewhere = fs::canonical(elsewhere).string();
  auto canonical = [](const std::string& path) { return fs::canonical(path).string(); };

  // No model file yet: the samples' folder.
  EXPECT_EQ(canonical(DialogStart(*host, "Keldray File Open", elsewhere + "/Other.FIN")), canonicalModels);
  // The folder last used, kind by kind.
  EXPECT_EQ(canonical(DialogStart(*host, "Keldray File Open", "")), canonicalElsewhere);
  EXPECT_EQ(canonical(DialogStart(*host, "Keldray File Import", "")), canonicalModels);
  // A model with a file: its folder.
  model().ModelPath = Models() + "/DEMO1.FIN";
  EXPECT_EQ(canonical(DialogStart(*host, "Keldray File Open", "")), canonicalModels);

  // The consolidation list starts in the samples' folder too when the model has no file.
  model().ModelPath.clear();
  model().ModelFolder.clear();
  CreateFileDialogs(*host, *main);
  main->Action("mnuAdvancedConUnits")->trigger();
  auto* select = main->findChild<frmFileSelect*>();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(canonical(select->Folder().toStdString()), canonicalModels);
  select->reject();
}

}  // namespace
}  // namespace keldray
