// A big import in the desktop program: a progress dialog whose Cancel leaves the model as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include "files/model_document.h"
#include "files/text_import.h"
#include "scripted_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

// Returns the first top-level QProgressDialog, or null when there is none. The tests use it both
// to reach the open dialog and to show that it has closed.
QProgressDialog* ProgressDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QProgressDialog*>(widget)) return dialog;
  }
  return nullptr;
}

class ProgressTest : public ::testing::Test {
 protected:
  // Starts from a new model and repeats a two-line pair until the text is at least twice
  // kImportProgressSize long. One line gives Revenue a value of 7, so a finished import changes
  // Revenue.
  void SetUp() override {
    ASSERT_TRUE(NewModel(host.model()));
    std::string text;
    while (text.size() < 2 * kImportProgressSize) text += "Revenue  7\r\nnothing the profile knows\r\n";
    testing::WriteFileBytes(dir.File("BIG.TXT"), text);
  }
  ImportStatus Import() {
    return ImportText(host.model(), host.importProfile(), host.profile(), "KeldrayText", dir.File("BIG.TXT"));
  }

  testing::TempDir dir;
  testing::ScriptedHost host;
};

TEST_F(ProgressTest, CancelStopsTheImportWithTheModelAsItWas) {
  Model& model = host.model();
  model.cells[kRevenue].Value = 1234;
  model.ModelChanged = true;
  host.answers = {Answer::No};
  bool cancelled = false;
  // The single-shot timer fires once an event loop runs during the import. It checks the dialog's
  // title and label, then cancels it.
  QTimer::singleShot(0, [&cancelled] {
    QProgressDialog* dialog = ProgressDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Keldray");
    EXPECT_TRUE(dialog->labelText().startsWith("Importing ")) << dialog->labelText().toStdString();
    dialog->cancel();
    cancelled = true;
  });
  EXPECT_EQ(Import(), ImportStatus::Cancelled);
  EXPECT_TRUE(cancelled);
  // After the cancel, Revenue keeps 1234 and the changed flag set before the import stays set.
  EXPECT_EQ(model.cells[kRevenue].Value, 1234);
  EXPECT_TRUE(model.ModelChanged);
  EXPECT_EQ(ProgressDialog(), nullptr);  // closed with the job
}

TEST_F(ProgressTest, AnImportLeftAloneRunsToTheEndAndClosesTheDialog) {
  ASSERT_EQ(Import(), ImportStatus::Imported);
  EXPECT_GT(host.model().cells[kRevenue].Value, 0);
  EXPECT_EQ(ProgressDialog(), nullptr);
}

}  // namespace
}  // namespace keldray
