#include "ui/app/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QRegularExpression>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keldray {

namespace {

// A command line is one path; anything longer than a path can be is not a second start's.
constexpr qint64 kMaxLine = 16 * 1024;

QString DisplayName() {
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("none"));
}

// The user at the other end of a connected local socket, as the kernel saw it connect or listen.
bool PeerIsThisUser(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  const int fd = int(socket.socketDescriptor());
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Makes the folder when missing; empty when it is, or now is, this user's alone: a folder (not a
// link), owned by this user, that nobody else may enter. Else why not.
QString PrivateFolderProblem(const QByteArray& folder) {
  if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
    return QStringLiteral("%1 cannot be made: %2").arg(QString::fromLocal8Bit(folder), qt_error_string(errno));
  }
  struct stat st {};
  if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return QStringLiteral("%1 is not a folder").arg(QString::fromLocal8Bit(folder));
  }
  if (st.st_uid != ::geteuid()) {
    return QStringLiteral("%1 belongs to another user (uid %2)").arg(QString::fromLocal8Bit(folder)).arg(st.st_uid);
  }
  if ((st.st_mode & 077) != 0) {
    return QStringLiteral("%1 is open to other users").arg(QString::fromLocal8Bit(folder));
  }
  return {};
}

}  // namespace

QString InstanceSocketName(QString* problem) {
  QString display = DisplayName();
  display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QDir base(!runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath());
  const QString folder = base.filePath(QStringLiteral("keldray-%1").arg(::geteuid()));
  const QString why = PrivateFolderProblem(QFile::encodeName(folder));
  if (problem) *problem = why;
  if (!why.isEmpty()) return {};
  return QDir(folder).filePath(QStringLiteral("%1.socket").arg(display));
}

QString SquatWarning(const QString& reason) {
  return QStringLiteral(
             "Keldray cannot look for a running Keldray safely: %1. This Keldray runs on its own: files opened "
             "later start a Keldray of their own, and nothing is handed to another user.")
      .arg(reason);
}

QString HeldByOtherReason(const QString& name) { return QStringLiteral("another user listens on %1").arg(name); }

void ShowSquatWarning(QWidget& window, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Keldray"), text, QMessageBox::Ok, &window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

HandOver HandToRunningInstance(const QString& name, const QString& commandLine, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs)) return HandOver::NobodyThere;
  if (!PeerIsThisUser(socket)) return HandOver::HeldByOther;
  socket.write(commandLine.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(timeoutMs)) return HandOver::NobodyThere;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(timeoutMs)) return HandOver::NobodyThere;
  }
  return socket.readLine().trimmed() == "OK" ? HandOver::Taken : HandOver::NobodyThere;
}

InstanceServer::InstanceServer(const QString& name, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  if (name.isEmpty()) return;
  // Listening would replace the socket file even under a live program, so ask first whether
  // anybody answers there; a file nobody answers on is a crashed program's and is removed.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(1000)) {
    heldByOther_ = !PeerIsThisUser(probe);
    return;
  }
  QLocalServer::removeServer(name);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(name);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::AcceptConnections);
}

bool InstanceServer::IsListening() const { return server_->isListening(); }

void InstanceServer::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsThisUser(*socket)) {
      socket->abort();  // another user's program: it learns nothing and opens nothing here
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine) socket->abort();
        return;
      }
      const QByteArray line = socket->readLine(kMaxLine);
      if (!line.endsWith('\n')) {
        socket->abort();
        return;
      }
      socket->write("OK\n");
      socket->flush();
      socket->disconnectFromServer();
      emit Received(QString::fromUtf8(line.chopped(1)));
    });
  }
}

}  // namespace keldray
