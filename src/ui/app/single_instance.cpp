#include "ui/app/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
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

}  // namespace

QString InstanceSocketName() {
  QString display = DisplayName();
  display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) {
    return QDir(runtime).filePath(QStringLiteral("keldray-%1.socket").arg(display));
  }
  return QDir(QDir::tempPath()).filePath(QStringLiteral("keldray-%1-%2.socket").arg(getuid()).arg(display));
}

bool HandToRunningInstance(const QString& name, const QString& commandLine, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(commandLine.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  }
  return socket.readLine().trimmed() == "OK";
}

InstanceServer::InstanceServer(const QString& name, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  // Listening would replace the socket file even under a live program, so ask first whether
  // anybody answers there; a file nobody answers on is a crashed program's and is removed.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(1000)) return;
  QLocalServer::removeServer(name);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(name);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::AcceptConnections);
}

bool InstanceServer::IsListening() const { return server_->isListening(); }

void InstanceServer::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
