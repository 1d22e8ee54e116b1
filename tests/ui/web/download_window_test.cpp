/*
 * These tests drive the model-download window through its menu command against a local library
 * server and a temporary download folder. After each run they check which files the server was
 * asked for, which were written, and what the labels, progress bar and buttons show. They also
 * check the messages that the scripted host recorded. The fixture builds the main window and its
 * web services, points the profile at the server and folder, and puts a read-me on the server. Run
 * triggers the command and waits until the window stops running. Reports and Summary read the
 * host's message log past the first entry, which is always the introduction in a full run.
 */
#include "ui/web/download_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <set>

#include "fake_program.h"
#include "scripted_host.h"
#include "ui/help/help_routes.h"
#include "ui/help/help_viewer.h"
#include "ui/web/web_menu.h"
#include "support/library_server.h"
#include "support/temp_dir.h"
#include "ui/chart/main_window.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The first message of every run that gets past the folder check; Reports skips it by starting at
// index 1.
constexpr const char* kIntroduction =
    "      This facility downloads those contents of the\r\n"
    "       Keldray On-the-Web Information Service that\r\n"
    "                  you don't already have.\r\n"
    "      After downloading, please read the downloaded\r\n"
    "README.TXT file, for an explanation of all downloaded files.";

// A catalogue long enough to count as a library file (more than 51 bytes).
std::string Catalogue(const std::string& lines) {
  // The header is a comment line, so it pads even a short list past the 51-byte limit. Entries
  // follow one per line, optionally with a size after the name, as in "A.FIN 1400".
  return "# Keldray model library: one file a line, its name first\n" + lines;
}

// A model file's worth of bytes.
std::string ModelBytes(char fill) { return std::string(1400, fill); }

// Only the direct entries' file names, gathered in a set so comparisons ignore order;
// directory_iterator throws if the folder does not exist, so call it only after a run or after
// create_directories.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Members are built in declaration order: dir before folder, which is derived from it, and host
// before main, which takes it. The constructor creates the web services so that window is set
// before SetUp checks it.
class DownloadWindowTest : public ::testing::Test {
 protected:
  DownloadWindowTest() {
    CreateWebServices(host, main);
    window = &main.Windows().Get<frmInternet>();
  }
  void SetUp() override {
    ASSERT_TRUE(window);
    // Replaces the connection probe so the "active internet connection" question is never asked;
    // WithoutAConnectionThePersonIsAsked swaps it back to false.
    window->isConnected = [] { return true; };
    // Every request goes to the local server. The folder is not created here: the run makes it, as
    // the no-catalogue test shows by finding only README.txt in it.
    Setting("ModelLibrary", server.Base().toStdString());
    Setting("ModelDownload", folder.string());
    // Ten seconds per request; AServerThatNeverAnswersTimesOut lowers it to one so that test ends
    // quickly.
    Setting("RequestTimeout", "10");
    // 100 '=' after the title keep the read-me above the 51-byte floor, so every run fetches it
    // first and it is always the first name in server.Requests().
    server.Put("README.txt", "Keldray model library\n" + std::string(100, '='));
  }
  void TearDown() override {
    Setting("ModelLibrary", "");
    Setting("ModelDownload", "");
  }
  // A failed ASSERT inside a helper returns only from the helper, so a test that calls Setting
  // goes on even if the profile write fails.
  void Setting(const char* key, const std::string& value) { ASSERT_TRUE(host.profile().Write("Defaults", key, value)); }

  // "&Web Information Service", waiting for the last file.
  void Run() {
    // The download runs asynchronously on the event loop, so triggering only starts it.
    main.Action(QStringLiteral("mnuFileWebInformation"))->trigger();
    // qWaitFor keeps processing events until Running() turns false or 30 s pass; on timeout only
    // Run returns, not the test.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Running(); }, 30000));
  }
  // Looks the label up by object name on every call, so it reads the text as it is at that moment.
  QString Label(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
  QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
  // With no name given, findChild returns the first progress bar under the window.
  QProgressBar* Progress() const { return window->findChild<QProgressBar*>(); }
  std::string Downloaded(const char* name) const { return testing::ReadFileBytes((folder / name).string()); }
  // The messages after the introduction.
  std::vector<std::string> Reports() const {
    std::vector<std::string> texts;
    for (size_t i = 1; i < host.messages.size(); ++i) texts.push_back(host.messages[i].text);
    return texts;
  }
  // The lines of the one message that sums up what failed.
  std::vector<std::string> Summary() const {
    const std::vector<std::string> reports = Reports();
    EXPECT_EQ(reports.size(), 1u);
    std::vector<std::string> lines;
    // On a wrong count it returns no lines, so the caller's size ASSERT fails instead of indexing
    // into an empty vector.
    if (reports.size() != 1) return lines;
    const std::string& text = reports[0];
    for (std::size_t begin = 0;;) {
      const std::size_t end = text.find("\r\n", begin);
      lines.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
      if (end == std::string::npos) break;
      begin = end + 2;
    }
    EXPECT_EQ(host.messages.back().title, "Keldray");
    EXPECT_EQ(host.messages.back().icon, MessageIcon::Warning);
    return lines;
  }
  std::string SomeFailed() const {
    return "Not every file could be downloaded from the model library at " + server.Base().toStdString() + ":";
  }
  std::string NothingFrom(const std::string& library) const {
    return "Nothing was downloaded: the model library at " + library +
           " could not be read. Check its address (Options > Settings...) and this computer's connection to it.";
  }

  testing::LibraryServer server;
  testing::TempDir dir;
  fs::path folder = dir.Path() / "Models";
  testing::ScriptedHost host;
  frmDuPont main{host};
  frmInternet* window = nullptr;
};

// Indented, blank and '#' lines are not taken as names: INDENTED.FIN sits on the server yet is
// never requested. OLD.FIN already exists locally, so it is skipped even though its 4 bytes differ
// from the 1400 the catalogue gives.
TEST_F(DownloadWindowTest, BringsTheNewCatalogueFilesWithTheirProgress) {
  server.Put("catalog.txt", Catalogue("# Keldray library\n\n  INDENTED.FIN\nA.FIN 1400\nB.FIN 1400\nOLD.FIN 1400\n"));
  for (const char* name : {"A.FIN", "B.FIN", "OLD.FIN", "INDENTED.FIN"}) server.Put(name, ModelBytes(name[0]));
  fs::create_directories(folder);
  testing::WriteFileBytes((folder / "OLD.FIN").string(), "mine");
  std::vector<QString> counts;
  // Using window as the context object drops the connection if the window is destroyed. counts is
  // captured by reference, which is sound only because Run returns before counts leaves scope.
  QObject::connect(Progress(), &QProgressBar::valueChanged, window, [this, &counts] {
    // Deferred with a zero timer so the label is read after the window finishes the update that
    // moved the bar, not halfway through it.
    QTimer::singleShot(0, window, [this, &counts] { counts.push_back(Label("lblFileCount")); });
  });

  Run();

  // Fetches go in catalogue order after the read-me and the catalogue; OLD.FIN and INDENTED.FIN
  // are missing from the list.
  EXPECT_EQ(server.Requests(), (Names{"README.txt", "catalog.txt", "A.FIN", "B.FIN"}));
  EXPECT_EQ(Downloaded("A.FIN"), ModelBytes('A'));
  EXPECT_EQ(Downloaded("B.FIN"), ModelBytes('B'));
  EXPECT_EQ(Downloaded("OLD.FIN"), "mine");
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt", "A.FIN", "B.FIN", "OLD.FIN"}));
  // Three changes of the bar: the first, before any file arrives, shows the announced total, then
  // one per arrived file.
  EXPECT_EQ(counts, (std::vector<QString>{"Downloading 2 files.", "1 of 2 transferred", "2 of 2 transferred"}));
  EXPECT_EQ(Label("lblCatalog"), "catalog.txt copied");
  EXPECT_EQ(Label("lblFile"), "");
  EXPECT_EQ(Label("lblDirectory"), QString::fromStdString("To " + folder.string() + "/"));
  EXPECT_EQ(Label("lblFileCount"), "2 of 2 transferred");
  // The maximum counts only files to fetch, 2, not the catalogue's four names.
  EXPECT_EQ(Progress()->maximum(), 2);
  EXPECT_EQ(Progress()->value(), 2);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kIntroduction);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Download Keldray Models");
  EXPECT_TRUE(Button("cmdOK")->isEnabled());
  EXPECT_TRUE(Button("cmdDisplayDownloadedReadme")->isEnabled());
  EXPECT_FALSE(Button("cmdCancel")->isEnabled());

  // OK closes the window once the run is over; cmdCancel is disabled at this point.
  QTest::mouseClick(Button("cmdOK"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(DownloadWindowTest, AFailedFileIsReportedKeepsWhatWasThereAndTheRunGoesOn) {
  server.Put("README.txt", std::string(51, 'r'));  // too short for a library file
  server.Put("catalog.txt", Catalogue("SHORT.FIN\nGONE.FIN\nBIG.FIN\nGOOD.FIN\n"));
  server.Put("SHORT.FIN", std::string(51, 's'));
  // 70000 bytes exceeds the 65536-byte limit named in the expected message.
  server.Put("BIG.FIN", std::string(70000, 'b'));
  // 52 bytes, one above the 51 that SHORT.FIN and README.txt fail with, so it is accepted.
  server.Put("GOOD.FIN", std::string(52, 'g'));
  fs::create_directories(folder);
  testing::WriteFileBytes((folder / "README.txt").string(), "the read-me of an earlier run");

  Run();

  // One message at the end, each failed file with its reason in words.
  const std::vector<std::string> lines = Summary();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], SomeFailed());
  // Summary lines follow request order: the read-me first, then catalogue entries as listed.
  EXPECT_EQ(lines[1], "README.txt: the server's answer was too short to be a library file");
  EXPECT_EQ(lines[2], "SHORT.FIN: the server's answer was too short to be a library file");
  EXPECT_EQ(lines[3].substr(0, 10), "GONE.FIN: ");
  EXPECT_NE(lines[3].find("Not Found"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], "BIG.FIN: The file is larger than the 65536 bytes allowed for it.");
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt", "GOOD.FIN"}));
  EXPECT_EQ(Downloaded("README.txt"), "the read-me of an earlier run");
  EXPECT_EQ(Downloaded("GOOD.FIN"), std::string(52, 'g'));
  EXPECT_EQ(Label("lblFileCount"), "1 of 4 transferred");  // only the file that arrived
  // The bar moves for every attempt, 4, while the label counts only arrivals, 1.
  EXPECT_EQ(Progress()->value(), 4);
  EXPECT_FALSE(Button("cmdDisplayDownloadedReadme")->isEnabled()) << "no read-me came this time";
}

// With DownloadMostMegabytes at 1, BIG.pdf is 2 << 20 = 2097152 bytes, twice the budget. The run
// stops there, so A.FIN, listed later, is never saved either.
TEST_F(DownloadWindowTest, ARunStoppedAtItsByteBudgetSaysWhyOnce) {
  Setting("DownloadMostMegabytes", "1");
  server.Put("catalog.txt", Catalogue("BIG.pdf\nA.FIN\n"));
  server.Put("BIG.pdf", std::string(2 << 20, 'B'));
  server.Put("A.FIN", ModelBytes('A'));

  Run();

  const std::vector<std::string> lines = Summary();  // one message, not a box and then the summary
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], SomeFailed());
  EXPECT_EQ(lines[1].substr(0, 9), "BIG.pdf: ");
  // The budget line follows the failed file inside the same summary rather than coming as a second
  // message.
  EXPECT_EQ(lines[2], "The download stopped: one run fetches at most 1 MiB; the rest is left for the next run.");
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt"}));
}

// Clicking Cancel when the bar reaches 1, after A.FIN, stops the run before B.FIN is requested. A
// second run then skips A.FIN, because it exists, and brings only the other two.
TEST_F(DownloadWindowTest, CancelStopsBeforeTheNextFileAndTheNextRunBringsTheRest) {
  server.Put("catalog.txt", Catalogue("A.FIN\nB.FIN\nC.FIN\n"));
  for (const char* name : {"A.FIN", "B.FIN", "C.FIN"}) server.Put(name, ModelBytes(name[0]));
  const auto connection = QObject::connect(Progress(), &QProgressBar::valueChanged, window, [this](int value) {
    if (value == 1) QTest::mouseClick(Button("cmdCancel"), Qt::LeftButton);
  });

  Run();

  EXPECT_EQ(server.Requests(), (Names{"README.txt", "catalog.txt", "A.FIN"}));
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt", "A.FIN"}));
  EXPECT_EQ(Label("lblFileCount"), "1 of 3 transferred");
  EXPECT_EQ(Progress()->value(), 1);
  EXPECT_TRUE(Button("cmdOK")->isEnabled());
  EXPECT_FALSE(Button("cmdCancel")->isEnabled());

  // Disconnected so the second run is not cancelled at its first file too.
  QObject::disconnect(connection);
  Run();
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt", "A.FIN", "B.FIN", "C.FIN"}));
  // The count restarts per run: two files fetched out of two still missing.
  EXPECT_EQ(Label("lblFileCount"), "2 of 2 transferred");
}

TEST_F(DownloadWindowTest, AServerThatNeverAnswersTimesOut) {
  Setting("RequestTimeout", "1");
  server.Put("catalog.txt", Catalogue("SLOW.FIN\nA.FIN\n"));
  // The server holds SLOW.FIN's request unanswered, so only the request timeout ends it; the run
  // then goes on to A.FIN.
  server.Silence("SLOW.FIN");
  server.Put("A.FIN", ModelBytes('A'));

  Run();

  EXPECT_EQ(Summary(), (std::vector<std::string>{SomeFailed(), "SLOW.FIN: The request timed out after 1 s."}));
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt", "A.FIN"}));
  EXPECT_EQ(Label("lblFileCount"), "1 of 2 transferred");
}

// Names with separators, parent steps or a drive prefix are neither requested from the server nor
// written. Nothing appears beside the Models folder, and no warning message is raised; only the
// label mentions skipped names.
TEST_F(DownloadWindowTest, HostileNamesAreNeverFetchedNorWritten) {
  server.Put("catalog.txt", Catalogue("../x\n/etc/x\n..\\x\na/b\nC:x\nsub/../../y\nA.FIN\n"));
  server.Put("A.FIN", ModelBytes('A'));

  Run();

  EXPECT_EQ(server.Requests(), (Names{"README.txt", "catalog.txt", "A.FIN"}));
  EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"Models"}));
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt", "A.FIN"}));
  EXPECT_EQ(Label("lblFileCount"), "1 of 1 transferred 3 unsafe catalogue names skipped.");
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// Existence alone decides: a local 4-byte A.FIN is kept although the catalogue says 1400, and only
// the read-me and catalogue are requested.
TEST_F(DownloadWindowTest, WithEveryFilePresentThereIsNothingNewToDownload) {
  server.Put("catalog.txt", Catalogue("A.FIN 1400\n"));
  fs::create_directories(folder);
  testing::WriteFileBytes((folder / "A.FIN").string(), "mine");

  Run();

  EXPECT_EQ(server.Requests(), (Names{"README.txt", "catalog.txt"}));
  EXPECT_EQ(Label("lblFileCount"), "There were no new models to download.");
  EXPECT_EQ(Downloaded("A.FIN"), "mine");
}

// No catalog.txt is on the server, so the run ends after its Not Found. The read-me fetched before
// it is still saved and can be shown.
TEST_F(DownloadWindowTest, WithoutACatalogueTheRunEndsAfterItsMessage) {
  Run();

  const std::vector<std::string> lines = Summary();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], NothingFrom(server.Base().toStdString()));
  EXPECT_EQ(lines[1].substr(0, 13), "catalog.txt: ");
  EXPECT_NE(lines[1].find("Not Found"), std::string::npos) << lines[1];
  EXPECT_EQ(Label("lblCatalog"), "");
  EXPECT_EQ(Label("lblFile"), "");
  EXPECT_EQ(Label("lblFileCount"), "Nothing was downloaded.");
  EXPECT_TRUE(Button("cmdDisplayDownloadedReadme")->isEnabled()) << "the read-me came";
  EXPECT_TRUE(Button("cmdOK")->isEnabled());
  EXPECT_FALSE(Button("cmdCancel")->isEnabled());
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt"}));
}

// The read-me and catalogue are both tried and both fail; the summary gives the library address
// once, then one line per failure.
TEST_F(DownloadWindowTest, AnUnreachableLibraryIsToldOnceInWords) {
  // Nothing listens on port 1 of this machine.
  Setting("ModelLibrary", "http://127.0.0.1:1/");

  Run();

  EXPECT_EQ(Summary(), (std::vector<std::string>{NothingFrom("http://127.0.0.1:1/"), "README.txt: Connection refused",
                                                 "catalog.txt: Connection refused"}));
  EXPECT_EQ(Label("lblFileCount"), "Nothing was downloaded.");
  EXPECT_FALSE(Button("cmdDisplayDownloadedReadme")->isEnabled());
}

// The introduction is messages[0] and the question messages[1]. Cancel leaves the window hidden
// with no request made, while OK goes on to fetch the read-me, catalogue and A.FIN.
TEST_F(DownloadWindowTest, WithoutAConnectionThePersonIsAsked) {
  server.Put("catalog.txt", Catalogue("A.FIN\n"));
  server.Put("A.FIN", ModelBytes('A'));
  window->isConnected = [] { return false; };
  for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
    SCOPED_TRACE(answer == Answer::Ok ? "OK" : "Cancel");
    host.messages.clear();
    host.answers = {answer};
    Run();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "Please ensure you have an active internet connection before proceeding.");
    EXPECT_EQ(host.messages[1].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(host.messages[1].icon, MessageIcon::Information);
    EXPECT_EQ(window->isVisible(), answer == Answer::Ok);
    EXPECT_EQ(server.Requests().size(), answer == Answer::Ok ? 3u : 0u);
  }
}

// A plain file stands at the folder's path, so creating the folder fails. That message is the only
// one, with no introduction, no window and no request.
TEST_F(DownloadWindowTest, AFolderThatCannotBeMadeStopsTheRun) {
  testing::WriteFileBytes(dir.File("taken"), "a file where the folder should be");
  Setting("ModelDownload", dir.File("taken"));

  Run();

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "The model directory " + dir.File("taken") + " cannot be created.");
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(server.Requests().empty());
}

// The web menu sets its items' enabled state when it is about to show, so each check emits
// aboutToShow first. A greyed item carries its reason as both tooltip and status tip, and an
// enabled item has an empty tip.
TEST_F(DownloadWindowTest, TheWebMenuFollowsTheLibraryAndTheReadme) {
  QMenu* web = main.Menu(QStringLiteral("mnuFileOntheWeb"));
  auto enabled = [this, web](const char* name) {
    emit web->aboutToShow();
    return main.Action(QString::fromLatin1(name))->isEnabled();
  };
  EXPECT_TRUE(main.Action(QStringLiteral("mnuFileOntheWeb"))->isVisible());
  EXPECT_TRUE(main.Action(QStringLiteral("mnuFileOntheWeb"))->isEnabled());
  EXPECT_TRUE(enabled("mnuFileEmailModel"));
  EXPECT_TRUE(enabled("mnuFileEmailScreen"));
  EXPECT_TRUE(enabled("mnuFileWebInformation"));
  auto why = [this](const char* name) { return main.Action(QString::fromLatin1(name))->statusTip().toStdString(); };
  EXPECT_EQ(why("mnuFileWebInformation"), "");
  Setting("ModelLibrary", "");
  EXPECT_FALSE(enabled("mnuFileWebInformation"));
  // A greyed item says why and where to set what it needs, on hover and on the status line.
  EXPECT_TRUE(web->toolTipsVisible());
  EXPECT_EQ(why("mnuFileWebInformation"),
            "No model library is set: enter its address under Options > Settings... (Model library address).");
  EXPECT_EQ(main.Action(QStringLiteral("mnuFileWebInformation"))->toolTip().toStdString(),
            why("mnuFileWebInformation"));
  // Resting the pointer on the greyed item puts that on the main window's status line.
  web->popup(main.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(web));
  QTest::mouseMove(web, web->actionGeometry(main.Action(QStringLiteral("mnuFileWebInformation"))).center());
  EXPECT_EQ(main.statusBar()->currentMessage().toStdString(), why("mnuFileWebInformation"));
  web->hide();
  EXPECT_EQ(main.statusBar()->currentMessage().toStdString(), "");

  EXPECT_FALSE(enabled("mnuFileViewReadme"));
  EXPECT_EQ(why("mnuFileViewReadme"), "No read-me has been downloaded into " + folder.string() +
                                          "/ yet: Web Information Service fetches it.");
  // The read-me item follows the file on disk: writing README.txt enables it on the next
  // aboutToShow.
  fs::create_directories(folder);
  testing::WriteFileBytes((folder / "README.txt").string(), "read me");
  EXPECT_TRUE(enabled("mnuFileViewReadme"));
  EXPECT_EQ(why("mnuFileViewReadme"), "");
}

// With no read-me on disk, a message names the missing path and the viewer never runs. Once the
// file exists, the window's button hands its path to xdg-open as the only argument, with no
// further message.
TEST_F(DownloadWindowTest, TheReadmeOpensInTheDesktopsViewer) {
  testing::FakeProgram viewer("xdg-open");
  main.Action(QStringLiteral("mnuFileViewReadme"))->trigger();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Cannot locate file " + folder.string() + "/README.txt");
  EXPECT_FALSE(viewer.Ran());

  fs::create_directories(folder);
  testing::WriteFileBytes((folder / "README.txt").string(), "read me");
  Button("cmdDisplayDownloadedReadme")->click();
  ASSERT_TRUE(QTest::qWaitFor([&viewer] { return viewer.Ran(); }, 10000));
  EXPECT_EQ(viewer.Arguments(), (Names{folder.string() + "/README.txt"}));
  EXPECT_EQ(host.messages.size(), 1u);
}

// xdg-open exits with 4 here, and with no help window there is only a message naming the file.
// Once CreateHelp has run, the read-me opens in the help viewer instead, with line ends made "\n"
// and the escape byte dropped from the text.
TEST_F(DownloadWindowTest, AReadmeTheDesktopCannotOpenShowsInTheHelpViewer) {
  fs::create_directories(folder);
  testing::WriteFileBytes((folder / "README.txt").string(), "Keldray model library\r\n\x1B[2JSAMPLE1.FIN: a shop\r\n");
  // xdg-open's answer when no application takes text: 4.
  testing::FakeProgram viewer("xdg-open", 4);

  // Without the help viewer the person is told where the file is.
  Button("cmdDisplayDownloadedReadme")->click();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !host.messages.empty(); }, 10000));
  EXPECT_EQ(host.LastText(),
            "No program on this computer shows text files, and the read-me could not be shown here.\n"
            "The read-me is the file\n" + folder.string() + "/README.txt");

  CreateHelp(host, main);
  host.messages.clear();
  Button("cmdDisplayDownloadedReadme")->click();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() &&
                                          QApplication::activeWindow()->objectName() == "frmHelp"; }, 10000));
  auto* help = qobject_cast<frmHelp*>(QApplication::activeWindow());
  ASSERT_TRUE(help);
  EXPECT_EQ(help->Page()->toPlainText(), QStringLiteral("Keldray model library\n[2JSAMPLE1.FIN: a shop\n"));
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Keldray Help - README.txt"));
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

// The connection question on the real message box: OK goes on, Cancel stops.
TEST(ConnectionQuestionTest, TheMessageBoxGivesTheButtonPressed) {
  QtHost host;
  for (const auto& [button, answer] :
       {std::pair{QMessageBox::Ok, Answer::Ok}, std::pair{QMessageBox::Cancel, Answer::Cancel}}) {
    // Structured bindings cannot be captured by name before C++20, so button is copied into an
    // init-capture.
    QTimer::singleShot(0, [button = button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      box->button(button)->click();
    });
    EXPECT_EQ(host.ShowMessage({"Keldray", "Please ensure you have an active internet connection before proceeding.",
                                MessageIcon::Information, MessageButtons::OkCancel}),
              answer);
  }
}

}  // namespace
}  // namespace keldray
