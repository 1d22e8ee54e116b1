/*
 * A small HTTP/1.1 server that runs in its own QThread. Requests are parsed and answered in that
 * thread. Their paths are logged and looked up in maps that the test's thread fills through Put,
 * Silence and Trickle, and mutex_ guards that state on both sides.
 */
#include "support/library_server.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace keldray::testing {

namespace {

constexpr std::string_view kFolder = "/lib/";

QByteArray Response(const char* status, const std::string& body) {
  return QByteArray("HTTP/1.1 ") + status +
         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(qsizetype(body.size())) +
         "\r\nConnection: close\r\n\r\n" + QByteArray(body.data(), qsizetype(body.size()));
}

}  // namespace

LibraryServer::LibraryServer() {
  thread_.start();
  context_ = new QObject;
  context_->moveToThread(&thread_);
  // BlockingQueuedConnection waits until the lambda has run in thread_, so server_ and port_ are
  // set before the constructor returns, and the server's socket belongs to that thread.
  QMetaObject::invokeMethod(
      context_,
      [this] {
        server_ = new QTcpServer(context_);
        server_->listen(QHostAddress::LocalHost, 0);
        port_ = server_->serverPort();
        QObject::connect(server_, &QTcpServer::newConnection, context_, [this] { Accept(); });
      },
      Qt::BlockingQueuedConnection);
}

LibraryServer::~LibraryServer() {
  // Deleting context_ in its own thread also deletes its child server and the sockets that server
  // handed out, before the thread stops.
  QMetaObject::invokeMethod(
      context_, [this] { delete context_; }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
}

void LibraryServer::Put(const std::string& name, const std::string& bytes) {
  QMutexLocker lock(&mutex_);
  files_[name] = bytes;
}

void LibraryServer::Silence(const std::string& name) {
  QMutexLocker lock(&mutex_);
  silent_.insert(name);
}

void LibraryServer::Trickle(const std::string& name, int intervalMs) {
  QMutexLocker lock(&mutex_);
  trickle_[name] = intervalMs;
}

QString LibraryServer::Base() const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QString::fromLatin1(kFolder.data(), kFolder.size()));
}

std::vector<std::string> LibraryServer::Requests() const {
  QMutexLocker lock(&mutex_);
  return requests_;
}

void LibraryServer::Accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
      *received += socket->readAll();
      if (!received->contains("\r\n\r\n")) return;
      // The second word of the request line is the target, so "GET /lib/a%20b HTTP/1.1" is decoded
      // to "/lib/a b" and logged as "a b".
      const QByteArray target = received->left(received->indexOf("\r\n")).split(' ').value(1);
      std::string path = QUrl::fromPercentEncoding(target).toStdString();
      QByteArray answer;
      {
        QMutexLocker lock(&mutex_);
        if (path.starts_with(kFolder)) path.erase(0, kFolder.size());
        requests_.push_back(path);
        // A silent path gets no bytes, and its socket stays open, so the client waits on its own
        // timeout.
        if (silent_.count(path)) return;
        if (const auto trickle = trickle_.find(path); trickle != trickle_.end()) {
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
          // The timer is the socket's child, so it stops writing once the socket is deleted.
          auto* drip = new QTimer(socket);
          QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
          drip->start(trickle->second);
          return;
        }
        const auto file = files_.find(path);
        answer = file != files_.end() ? Response("200 OK", file->second)
                                      : Response("404 Not Found", "<html><body>Not Found</body></html>");
      }
      socket->write(answer);
      socket->disconnectFromHost();
    });
  }
}

}  // namespace keldray::testing
