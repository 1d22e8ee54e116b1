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
#include <sys/wait.h>
#include <fcntl.h>
#include <csignal>
#include <QFileInfo>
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

// Another user's program, made as the superuser: a socket bound at path whose listener is uid
// 65534 from the kernel's point of view. It answers "OK" to every line, as a squatter would, and
// counts the bytes it was sent into a pipe.
class Squatter {
 public:
  explicit Squatter(const QString& path) {
    int counted[2];
    if (::pipe(counted) != 0) return;
    const QByteArray where = QFile::encodeName(path);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(counted[0]);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::copy(where.begin(), where.end(), address.sun_path);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(1);
      ::chmod(where.constData(), 0777);
      if (::setresuid(65534, 65534, 65534) != 0 || ::listen(fd, 4) != 0) ::_exit(1);
      ::signal(SIGPIPE, SIG_IGN);  // a program that hangs up unanswered must not end the squatter
      for (;;) {
        const int client = ::accept(fd, nullptr, nullptr);
        char buffer[4096];
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n > 0 && ::write(counted[1], buffer, size_t(n)) < 0) ::_exit(1);
        [[maybe_unused]] const ssize_t answered = ::write(client, "OK\n", 3);
        ::close(client);
      }
    }
    ::close(counted[1]);
    received_ = counted[0];
    for (int waited = 0; waited < 5000 && !std::filesystem::exists(where.toStdString()); waited += 10) QTest::qWait(10);
  }
  ~Squatter() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (received_ >= 0) ::close(received_);
  }
  // What it was sent so far.
  std::string Received() {
    std::string bytes;
    ::fcntl(received_, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = ::read(received_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
    return bytes;
  }

 private:
  pid_t pid_ = -1;
  int received_ = -1;
};

// Starts the desktop program with arguments and waits until it has said on stderr that it runs on
// its own, or has ended; then stops it. Its stderr, and whether it was still running.
struct Start {
  std::string err;
  bool running = false;
};
Start StartBesideASquatter(const QStringList& arguments) {
  QProcess program;
  program.start(QStringLiteral(KELDRAY_PROGRAM), arguments);
  Start start;
  if (!program.waitForStarted(10000)) return start;
  for (int waited = 0; waited < 20000 && program.state() == QProcess::Running; waited += 50) {
    program.waitForReadyRead(50);
    start.err += program.readAllStandardError().toStdString();
    if (start.err.find("runs on its own") != std::string::npos) break;  // the warning is out
  }
  start.running = program.state() == QProcess::Running;
  program.kill();
  program.waitForFinished();
  start.err += program.readAllStandardError().toStdString();
  return start;
}

TEST_F(SecondStartTest, AnotherUsersSocketIsNeverHandedAFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's socket needs the superuser to make";
  const QString name = InstanceSocketName();
  ASSERT_FALSE(name.isEmpty());
  Squatter squatter(name);
  ASSERT_TRUE(fs::exists(name.toStdString()));

  fs::copy_file(fs::path(ProgramFolder()) / "DEMO1.FIN", folder.Path() / "SECRET.FIN");
  const Start start = StartBesideASquatter({QString::fromStdString(folder.File("SECRET.FIN"))});
  EXPECT_TRUE(start.running) << start.err;
  EXPECT_NE(start.err.find("keldray: Keldray cannot look for a running Keldray safely: another user listens on " +
                           name.toStdString() + ". This Keldray runs on its own"),
            std::string::npos)
      << start.err;
  EXPECT_EQ(squatter.Received(), "");

  // A program of this user's own never takes that socket's place either.
  InstanceServer server(name);
  EXPECT_FALSE(server.IsListening());
  EXPECT_TRUE(server.HeldByOther());
}

TEST_F(SecondStartTest, AnotherUsersFolderIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs the superuser to make";
  const std::string taken = folder.File("keldray-0");
  fs::create_directory(taken);
  ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(taken.c_str(), 0777), 0);
  QString problem;
  EXPECT_EQ(InstanceSocketName(&problem), QString());
  EXPECT_EQ(problem, QString::fromStdString(taken + " belongs to another user (uid 65534)"));

  fs::copy_file(fs::path(ProgramFolder()) / "DEMO1.FIN", folder.Path() / "SECRET.FIN");
  const Start start = StartBesideASquatter({QString::fromStdString(folder.File("SECRET.FIN"))});
  EXPECT_TRUE(start.running) << start.err;
  EXPECT_NE(start.err.find("safely: " + problem.toStdString() + ". This Keldray runs on its own"), std::string::npos)
      << start.err;
  EXPECT_TRUE(fs::is_empty(taken));
}

TEST_F(SecondStartTest, AnotherUsersProgramIsNotListenedTo) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's program needs the superuser to make";
  const QString name = InstanceSocketName();
  InstanceServer server(name);
  ASSERT_TRUE(server.IsListening());
  QSignalSpy received(&server, &InstanceServer::Received);
  // Let the other user reach the socket, as a folder open to others would.
  ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(name).path()).constData(), 0711), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);

  QProcess other;
  other.start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups", KELDRAY_LOCAL_CLIENT,
                                          name, "/etc/shadow"});
  for (int waited = 0; waited < 20000 && other.state() != QProcess::NotRunning; waited += 10) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    other.waitForFinished(1);
  }
  if (other.state() != QProcess::NotRunning) other.kill();
  other.waitForFinished();
  // Connected, and sent away without an answer.
  EXPECT_EQ(other.readAllStandardOutput(), "answer: ") << other.readAllStandardError().toStdString();
  QCoreApplication::processEvents();
  EXPECT_EQ(received.count(), 0);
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
