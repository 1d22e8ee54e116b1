// One program per user and display: a second start hands its file over to the first, real processes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "files/places.h"
#include "model/model.h"
#include "scripted_host.h"
#include "support/temp_dir.h"
#include "ui/chart/main_window.h"
#include "ui/app/single_instance.h"
#include "ui/app/startup_sequence.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// The runtime folder is the test's own, so the socket is too and a second start finds only it.
class SecondStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    savedRuntime_ = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  }
  void TearDown() override {
    savedRuntime_ ? setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
  }

  // Starts the desktop program as a person would a second time, in folder, and waits for it to end.
  // Runs the event loop meanwhile, so this process can answer it. -1 when it did not end.
  int SecondStart(const QStringList& arguments) {
    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    second.start(QStringLiteral(KELDRAY_PROGRAM), arguments);
    if (!second.waitForStarted(10000)) return -1;
    for (int waited = 0; second.state() != QProcess::NotRunning && waited < 30000; waited += 20) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      second.waitForFinished(1);
    }
    if (second.state() != QProcess::NotRunning) {
      second.kill();
      second.waitForFinished();
      return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  testing::TempDir folder;

 private:
  std::optional<std::string> savedRuntime_;
};

TEST_F(SecondStartTest, HandsItsModelToTheRunningProgramWhichOpensIt) {
  fs::copy_file(fs::path(ProgramFolder()) / "DEMO1.FIN", folder.Path() / "PLAN.FIN");
  testing::ScriptedHost host;
  frmDuPont main(host);
  InstanceServer server(InstanceSocketName());
  ASSERT_TRUE(server.IsListening());
  QObject::connect(&server, &InstanceServer::Received, &main,
                   [&](const QString& line) { TakeSecondStart(host, main, line); });

  // A relative name is the second start's own folder's file.
  EXPECT_EQ(SecondStart({QStringLiteral("PLAN.FIN")}), 0);
  QTRY_COMPARE(QString::fromStdString(host.model().ModelPath),
               QString::fromStdString((folder.Path() / "PLAN.FIN").string()));
  EXPECT_EQ(host.model().ModelTitle, "Demo: Fernhollow Print & Design");
}

TEST_F(SecondStartTest, WithoutAFileOnlyRaisesTheRunningProgram) {
  InstanceServer server(InstanceSocketName());
  QSignalSpy received(&server, &InstanceServer::Received);
  EXPECT_EQ(SecondStart({}), 0);
  ASSERT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(0).toString(), QString());
}

TEST_F(SecondStartTest, ASocketLeftByACrashedProgramIsTakenOver) {
  // A program that crashed leaves its socket file with nobody listening on it.
  const QString name = InstanceSocketName();
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = name.toLocal8Bit();
  ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
  ASSERT_TRUE(fs::exists(path.toStdString()));

  InstanceServer server(name);
  EXPECT_TRUE(server.IsListening());
  QSignalSpy received(&server, &InstanceServer::Received);
  EXPECT_EQ(SecondStart({}), 0);
  EXPECT_EQ(received.count(), 1);
}

TEST_F(SecondStartTest, ALiveProgramIsNeverDisplaced) {
  InstanceServer first(InstanceSocketName());
  ASSERT_TRUE(first.IsListening());
  InstanceServer second(InstanceSocketName());
  EXPECT_FALSE(second.IsListening());
}

TEST(HandOverCommandLine, FilesGoAbsoluteSwitchesStayWithTheSecondStart) {
  EXPECT_EQ(HandOverCommandLine(QString()), QString());
  EXPECT_EQ(HandOverCommandLine(QStringLiteral("PLAN.FIN")), QDir::current().absoluteFilePath("PLAN.FIN"));
  EXPECT_EQ(HandOverCommandLine(QStringLiteral("/home/ann/Trial.txt")), QStringLiteral("/home/ann/Trial.txt"));
  EXPECT_EQ(HandOverCommandLine(QStringLiteral("--print-pdf")), std::nullopt);
  EXPECT_EQ(HandOverCommandLine(QStringLiteral("/P")), std::nullopt);
}

}  // namespace
}  // namespace keldray
