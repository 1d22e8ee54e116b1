// The desktop opener as a person meets it: the user's guide and the web pages go to the desktop's
// viewer and browser, and a missing one is reported.
#include "services/desktop_open.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include "files/places.h"
#include "help/help_fixture.h"

namespace keldray {
namespace {

// xdg-open stands in for the desktop: a script first on PATH that records its arguments and exits
// with the code the test asks for.
class DesktopOpenerTest : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    log = bin.filePath(QStringLiteral("opened.txt"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script appends each argument on its own line to the file named by FAKE_OPENER_LOG, then
    // exits with FAKE_OPENER_EXIT, or 0 when that is unset.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$FAKE_OPENER_LOG\"\nexit \"${FAKE_OPENER_EXIT:-0}\"\n");
    script.close();
    // Owner execute permission lets the PATH lookup run the script.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The old PATH is kept for TearDown, and the script's folder goes first so it is found before
    // any real xdg-open.
    path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    qputenv("FAKE_OPENER_LOG", log.toLocal8Bit());
  }
  void TearDown() override {
    qputenv("PATH", path);
    // Unset so an exit code chosen in one test does not carry into the next.
    qunsetenv("FAKE_OPENER_EXIT");
  }
  static void Wait(QProcess* process) {
    // Waits until the QProcess object is destroyed; a null pointer ends the wait at once, and the
    // assertion fails if the object still exists after 20 seconds.
    QPointer<QProcess> running(process);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.isNull(); }, 20000));
  }
  QStringList Opened() const {
    QFile file(log);
    // A missing log means nothing was opened, so the result is an empty list.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir bin;
  QString log;
  QByteArray path;
};

TEST_F(DesktopOpenerTest, WebPagesOpenInTheBrowserAndANoBrowserAnswerIsReported) {
  // The query with & must reach the opener unchanged, as a single argument.
  ASSERT_TRUE(host.profile().Write("Defaults", "WalkThroughAddress", "https://walk.example/tour?a=1&b=2"));
  window.Action(QStringLiteral("mnuHlpWalkThrough"))->trigger();
  Wait(window.findChild<QProcess*>());
  EXPECT_EQ(Opened(), QStringList{QStringLiteral("https://walk.example/tour?a=1&b=2")});
  EXPECT_TRUE(host.messages.empty());

  // When the opener exits with 4, one "No default browser!" message with an Ok button is expected.
  qputenv("FAKE_OPENER_EXIT", "4");
  Wait(OpenInBrowser(host, QStringLiteral("https://keldray.example/"), &window));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "No default browser!");
  EXPECT_EQ(host.messages[0].text, "Please install an Internet Browser!");
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(DesktopOpenerTest, UntilTheProfileNamesAPageTheInstalledHelpStandsIn) {
  // The installed help's contents page, as a fully encoded file URL, is what the opener must
  // receive in place of a web page.
  const QString home = QDir(service()->Folder()).absoluteFilePath(QStringLiteral("contents.html"));
  ASSERT_TRUE(QFile::exists(home));
  const QString expected = QUrl::fromLocalFile(home).toString(QUrl::FullyEncoded);
  const struct {
    const char* item;
    const char* key;
  } items[] = {{"mnuHlpWalkThrough", "WalkThroughAddress"}, {"mnuHelpKeldrayWebsite", "WebSiteAddress"}};
  for (const auto& item : items) {
    // Unset, or the placeholder an earlier profile carried.
    for (const char* address : {"", "https://keldray.example/walk-through/"}) {
      SCOPED_TRACE(std::string(item.item) + " " + address);
      // The log is removed so each trigger's list holds only its own address.
      QFile::remove(log);
      ASSERT_TRUE(host.profile().Write("Defaults", item.key, address));
      window.Action(QString::fromLatin1(item.item))->trigger();
      Wait(window.findChild<QProcess*>());
      EXPECT_EQ(Opened(), QStringList{expected});
    }
  }
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(DesktopOpenerTest, OnlyWebAddressesAreHandedToTheOpener) {
  // None of these is a web address: each call returns no process and gives one "Keldray" message,
  // and the empty log at the end shows that none reached the script.
  for (const char* address : {"file:///etc/passwd", "-x", "", "javascript:alert(1)", "/usr/bin/xterm"}) {
    SCOPED_TRACE(address);
    host.messages.clear();
    EXPECT_EQ(OpenInBrowser(host, QString::fromLatin1(address), &window), nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Keldray");
  }
  EXPECT_TRUE(Opened().isEmpty());
}

TEST_F(DesktopOpenerTest, TheGuideOpensWithTheDesktopsViewerAndNoViewerIsReported) {
  const QString guide =
      QDir(QString::fromStdString(ProgramFolder())).absoluteFilePath(QStringLiteral("Users Guide.pdf"));
  window.Action(QStringLiteral("mnuhelpusersguide"))->trigger();
  Wait(window.findChild<QProcess*>());
  EXPECT_EQ(Opened(), QStringList{guide});
  EXPECT_TRUE(host.messages.empty());

  // Exit codes 3 and 4 bring the PDF viewer message, while 1 and 2 pass without one.
  const struct {
    const char* exit;
    bool reported;
  } cases[] = {{"3", true}, {"4", true}, {"2", false}, {"1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exit);
    host.messages.clear();
    // An Ok answer is queued for the dialog; when no message comes, it is cleared so it cannot
    // answer a later one.
    host.answers.push_back(Answer::Ok);
    qputenv("FAKE_OPENER_EXIT", c.exit);
    Wait(OpenUsersGuide(host, QString::fromStdString(ProgramFolder()), &window));
    ASSERT_EQ(host.messages.size(), c.reported ? 1u : 0u);
    if (!c.reported) {
      host.answers.clear();
      continue;
    }
    EXPECT_EQ(host.messages[0].title, "PDF Viewer Not Found!");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::OkCancel);
    // The message has four CRLF-separated lines, and the last is the guide's full path.
    const QStringList lines = QString::fromStdString(host.messages[0].text).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("No program on this computer opens PDF files."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Install a PDF viewer, or choose one as the default")));
    // Linux words only, and the path whole on a line of its own.
    for (const char* windows : {"Control Panel", "Association", "START |"}) {
      EXPECT_FALSE(QString::fromStdString(host.messages[0].text).contains(QLatin1String(windows))) << windows;
    }
    EXPECT_EQ(lines[3], guide);
  }
}

TEST_F(DesktopOpenerTest, WithoutAnOpenerTheMessagesStillCome) {
  QTemporaryDir empty;
  // PATH holds only an empty folder, so no xdg-open can be found, and both failures must still be
  // reported.
  qputenv("PATH", empty.path().toLocal8Bit());
  Wait(OpenInBrowser(host, QStringLiteral("https://keldray.example/"), &window));
  // Cancel is queued as the answer to the PDF viewer dialog.
  host.answers.push_back(Answer::Cancel);
  Wait(OpenUsersGuide(host, QString::fromStdString(ProgramFolder()), &window));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].title, "No default browser!");
  EXPECT_EQ(host.messages[1].title, "PDF Viewer Not Found!");
}

TEST(UsersGuide, IsMadeAsAPdfOfManyPages) {
  QFile guide(QString::fromStdString(ProgramFolder()) + QStringLiteral("/Users Guide.pdf"));
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << guide.fileName().toStdString();
  const QByteArray pdf = guide.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  // Reads the page count from /Count after the page tree's /Kids array; the file is read as
  // Latin-1 so each byte maps to one character.
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("/Type /Pages\\s*/Kids\\s*\\[[^\\]]*\\]\\s*/Count (\\d+)"))
          .match(QString::fromLatin1(pdf));
  ASSERT_TRUE(pages.hasMatch());
  EXPECT_GT(pages.captured(1).toInt(), 20);
  // The pages that explain a window show its picture, on paper too.
  EXPECT_GE(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))), 10);
}

}  // namespace
}  // namespace keldray
