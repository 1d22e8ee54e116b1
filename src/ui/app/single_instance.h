#pragma once

// One Keldray per user and display. The first program listens on a local socket; a second start
// hands its command line (a file, or nothing) to it and ends, and the first opens the file and
// raises its window.
//
//   second start -> HandToRunningInstance(name, line) -> "line\n" -> InstanceServer -> Received(line)
//                   <- "OK\n" once taken; no listener: the second start becomes the first.

#include <QObject>
#include <QString>

class QLocalServer;

namespace keldray {

// The socket for this user and display: in $XDG_RUNTIME_DIR (private to the user) when set, else in
// the temporary folder with the user's id in its name.
QString InstanceSocketName();

// Hands the command line to the program listening on name. True once it has confirmed it; false
// when nobody listens or no answer comes within timeoutMs.
bool HandToRunningInstance(const QString& name, const QString& commandLine, int timeoutMs = 5000);

class InstanceServer : public QObject {
  Q_OBJECT

 public:
  // Listens on name unless a live program already does. A socket left behind by a program that
  // ended without removing it (nobody answers on it) is replaced.
  explicit InstanceServer(const QString& name, QObject* parent = nullptr);

  bool IsListening() const;

 signals:
  // A second start's command line: a file to open, or empty to just raise the window.
  void Received(const QString& commandLine);

 private:
  void AcceptConnections();

  QLocalServer* server_;
};

}  // namespace keldray
