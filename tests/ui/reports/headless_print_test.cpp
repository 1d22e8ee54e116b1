// keldray --print-pdf, run as its own process the way a script runs it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QThread>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/model_document.h"
#include "reports/pdf_pages.h"
#include "support/example_models.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

// The result of one run: exit code, stdout and stderr. Status stays -1 when the run does not
// finish in time.
struct Outcome {
  int status = -1;
  std::string out, err;
};

class HeadlessPrintTest : public ::testing::Test {
 protected:
  // Saves two example models as FIN files and writes a file that is not a model. It also makes a
  // runtime folder that only its owner may use, which is later given to the program as
  // XDG_RUNTIME_DIR.
  void SetUp() override {
    WriteModel(testing::LoadWholeModelExample, "whole.FIN");
    WriteModel(testing::LoadRealisticModel, "going.FIN");
    testing::WriteFileBytes(folder.File("junk.FIN"), "not a model at all");
    std::filesystem::create_directory(folder.File("runtime"));
    std::filesystem::permissions(folder.File("runtime"), std::filesystem::perms::owner_all);
  }

  // Fills a model from the loader on a recording host and leaves data entry mode if the loader
  // entered it. It then saves the model into the test folder. The ASSERT only returns from this
  // helper, not from the test.
  void WriteModel(void (*load)(Model&), const char* name) {
    testing::RecordingHost host;
    Model model(host);
    NewModel(model);
    load(model);
    if (model.DataEntryMode) model.LeaveDataEntryMode(false);
    model.ModelPath = folder.File(name);
    ASSERT_TRUE(SaveModel(model, false)) << name;
  }

  // Runs the built program with its profile and runtime folder inside the test folder, and waits
  // up to 120 seconds. A run that does not finish returns the default Outcome, with status -1 and
  // empty output.
  Outcome Keldray(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all: the print needs none.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("KELDRAY_INI"), QString::fromStdString(folder.File("KELDRAY.INI")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), File("runtime"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KELDRAY_PROGRAM), args);
    Outcome run;
    if (!process.waitForFinished(120000)) return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
  }

  QString File(const char* name) { return QString::fromStdString(folder.File(name)); }

  testing::TempDir folder;
};

// The going-concern model is built in memory only to derive the target text: Business Value times
// 1.2, rounded. Entering it must switch on target mode. Target pages are the count rounded up to
// whole pages of 15, so 31 to 45 entries give the 3 pages asserted.
TEST_F(HeadlessPrintTest, WritesTheChosenReportsAndSaysNothing) {
  // The candidates the going concern lists for a higher Business Value.
  testing::RecordingHost host;
  Model model(host);
  testing::LoadRealisticModel(model);
  const double goal = std::round(model.cells[kBusinessValue].Value * 1.2);
  model.EnterValue(kBusinessValue, goal);
  ASSERT_TRUE(model.TargetMode);
  const int targetPages = (model.Target.count + 14) / 15;
  ASSERT_EQ(targetPages, 3);
  // Formatted with no decimals, matching the rounding, so the CELL=VALUE text names exactly the
  // value entered above.
  const QString target = QStringLiteral("Business Value=%1").arg(goal, 0, 'f', 0);

  struct Case {
    const char* name;
    QStringList options;
    const char* model;
    int pages;
  };
  // Expected pages: three for the default views, one per named report, only the target pages for
  // targeting alone, and the views plus the target pages when a target is given with no report
  // list.
  const std::vector<Case> cases = {
      {"the three views by default", {}, "whole.FIN", 3},
      {"one report, mono", {"--reports", "critical", "--mono"}, "whole.FIN", 1},
      {"reports in their own order", {"--reports", "accounts,dupont"}, "whole.FIN", 2},
      {"the target list, 15 rows a page", {"--reports", "targeting", "--target", target}, "going.FIN", targetPages},
      {"every report after a target", {"--target", target}, "going.FIN", 3 + targetPages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pdf = File("out.pdf");
    QStringList args{QStringLiteral("--print-pdf"), pdf};
    args << c.options << File(c.model);
    const Outcome run = Keldray(args);
    // A good run exits 0 and writes nothing to either stream.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    const testing::PdfPages pages(pdf.toStdString());
    EXPECT_EQ(pages.Count(), c.pages);
    // With --mono the first page must have no coloured pixel.
    if (c.options.contains("--mono")) {
      EXPECT_EQ(testing::ColouredPixels(pages.pages.at(0)), 0);
    }
    // The PDF is removed so that the next case cannot pass on an earlier file.
    std::filesystem::remove(pdf.toStdString());
  }
}

// Each bad command line must exit with status 2. Stderr must hold exactly one newline, start with
// "keldray: " and contain the expected words. The old PDF and the model file must stay byte for
// byte as they were, and no folder "none" may appear.
TEST_F(HeadlessPrintTest, RefusesWithOneLineAndStatusTwoLeavingAnyOldPdfAlone) {
  struct Case {
    const char* name;
    QStringList args;  // OUT is the existing PDF
    const char* says;
  };
  const QString out = File("old.pdf");
  const std::vector<Case> cases = {
      {"a model that is not there", {"--print-pdf", out, File("missing.FIN")}, "cannot read the model"},
      {"a file that is not a model", {"--print-pdf", out, File("junk.FIN")}, "cannot read the model"},
      {"targeting without a target",
       {"--print-pdf", out, "--reports", "targeting", File("whole.FIN")},
       "needs a target"},
      {"an unknown report", {"--print-pdf", out, "--reports", "dupont,balance", File("whole.FIN")}, "unknown report"},
      {"no report at all", {"--print-pdf", out, "--reports", "", File("whole.FIN")}, "unknown report"},
      {"a target in an input cell",
       {"--print-pdf", out, "--target", "Revenue=2000", File("whole.FIN")},
       "no target for Revenue=2000: Revenue is not a calculated cell"},
      {"a target that is not CELL=VALUE", {"--print-pdf", out, "--target", "Revenue", File("whole.FIN")}, "CELL=VALUE"},
      {"no model", {"--print-pdf", out}, "no model file"},
      {"no PDF named", {File("whole.FIN"), "--print-pdf"}, "needs a value"},
      {"the model as the PDF", {"--print-pdf", File("whole.FIN"), File("whole.FIN")}, "overwrite the model"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old PDF is rewritten before each case, so every case starts from the same file.
    testing::WriteFileBytes(out.toStdString(), "the board's last PDF");
    const std::string modelBefore = testing::ReadFileBytes(folder.File("whole.FIN"));
    const Outcome run = Keldray(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("keldray: ")) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(testing::ReadFileBytes(out.toStdString()), "the board's last PDF");
    EXPECT_EQ(testing::ReadFileBytes(folder.File("whole.FIN")), modelBefore);
    EXPECT_FALSE(std::filesystem::exists(folder.File("none")));
  }
}

TEST_F(HeadlessPrintTest, AnOutputEverySaveRefusesIsRefusedWithStatusThree) {
  namespace fs = std::filesystem;
  testing::WriteFileBytes(folder.File("ro.pdf"), "the board's last PDF");
  // Owner and group may only read the file, so a write by its owner is refused.
  fs::permissions(folder.File("ro.pdf"), fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(::mkfifo(folder.File("pipe.pdf").c_str(), 0644), 0);
  testing::WriteFileBytes(folder.File("victim"), "the board's last PDF");
  fs::create_directory(folder.File("shared"));
  // A world-writable folder with the sticky bit set, the kind shared by many users.
  fs::permissions(folder.File("shared"), fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(folder.File("victim"), folder.File("shared/planted.pdf"));
  // Only root can hand the link to user and group 65534. Without that, the link case is left out.
  const bool otherUser = ::geteuid() == 0 && ::lchown(folder.File("shared/planted.pdf").c_str(), 65534, 65534) == 0;

  struct Case {
    const char* name;
    QString pdf;
    const char* says;
  };
  std::vector<Case> cases = {
      {"an output in no folder", File("none/new.pdf"), "none/new.pdf\nNo such file or directory"},
      {"an output that is a folder", File("runtime"), "runtime\nIs a directory"},
      {"a read-only PDF", File("ro.pdf"), "ro.pdf is a READ ONLY FILE"},
      {"a pipe", File("pipe.pdf"), "pipe.pdf\nNot a regular file"},
  };
  if (otherUser) cases.push_back({"another user's link in a shared folder", File("shared/planted.pdf"), "not followed"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = Keldray({"--print-pdf", c.pdf, File("whole.FIN")});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.starts_with("keldray: cannot write the PDF: ")) << run.err;
    // The expected reasons put a newline between path and reason. Newlines become spaces before
    // the search, because the message on stderr is one line.
    EXPECT_NE(run.err.find(QString(c.says).replace('\n', ' ').toStdString()), std::string::npos) << run.err;
  }
  // Neither the read-only PDF nor the file the planted link points to may change.
  EXPECT_EQ(testing::ReadFileBytes(folder.File("ro.pdf")), "the board's last PDF");
  EXPECT_EQ(testing::ReadFileBytes(folder.File("victim")), "the board's last PDF");

  // A disk too small for the PDF: the message says so, not that a printer failed.
  fs::create_directory(folder.File("small"));
  // Only root can mount the 16 KB tmpfs. It is detached right after the run, before the checks.
  if (::geteuid() == 0 && ::mount("tmpfs", folder.File("small").c_str(), "tmpfs", 0, "size=16k") == 0) {
    const Outcome full = Keldray({"--print-pdf", File("small/out.pdf"), File("whole.FIN")});
    ::umount2(folder.File("small").c_str(), MNT_DETACH);
    EXPECT_EQ(full.status, 3);
    EXPECT_NE(full.err.find("small/out.pdf No space left on device"), std::string::npos) << full.err;
  }
  // The pipe and the link must still be a pipe and a link, not replaced by regular files.
  EXPECT_EQ(fs::status(folder.File("pipe.pdf")).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(folder.File("shared/planted.pdf")));
  EXPECT_FALSE(fs::exists(folder.File("none")));
}

// Output names of 249 and 255 bytes must each save as a one-page PDF. The program is then killed
// 50 to 800 ms into a print over an old PDF. After each kill, no name starting "out.pdf." may
// remain, and out.pdf must hold either the old bytes or data starting with %PDF.
TEST_F(HeadlessPrintTest, LongNamesSaveAndAKilledPrintLeavesNothingBehind) {
  namespace fs = std::filesystem;
  for (const std::size_t length : {249u, 255u}) {
    SCOPED_TRACE(length);
    // length - 4 letters plus ".pdf" makes a name of exactly length bytes.
    const QString pdf = File((std::string(length - 4, 'P') + ".pdf").c_str());
    const Outcome run = Keldray({"--print-pdf", pdf, "--reports", "dupont", File("whole.FIN")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::PdfPages(pdf.toStdString()).Count(), 1);
    fs::remove(pdf.toStdString());
  }

  testing::WriteFileBytes(folder.File("out.pdf"), "the board's last PDF");
  for (const int ms : {50, 200, 400, 800}) {
    SCOPED_TRACE(ms);
    QProcess process;
    process.start(QStringLiteral(KELDRAY_PROGRAM), {"--print-pdf", File("out.pdf"), File("whole.FIN")});
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(ms);
    process.kill();
    process.waitForFinished();
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      // Only the writer's own hidden temporary may stand for a moment; the next save clears it.
      EXPECT_FALSE(name.starts_with("out.pdf.")) << name;
    }
    const std::string now = testing::ReadFileBytes(folder.File("out.pdf"));
    EXPECT_TRUE(now == "the board's last PDF" || now.starts_with("%PDF")) << now.substr(0, 20);
  }
  // A full run after the kills must succeed and leave no temporary beside out.pdf.
  ASSERT_EQ(Keldray({"--print-pdf", File("out.pdf"), File("whole.FIN")}).status, 0);
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("out.pdf."), std::string::npos) << entry.path();
  }
}

// --help must exit 0 and print the command, its options and the exit statuses on stdout.
TEST_F(HeadlessPrintTest, HelpNamesTheCommandAndItsStatuses) {
  const Outcome run = Keldray({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"--print-pdf OUT.pdf", "--reports", "--mono", "--target CELL=VALUE", "Exit status: 0"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace keldray
