#pragma once

// One Keldray per user and display. The first program listens on a local socket; a second start
// hands its command line (a file, or nothing) to it and ends, and the first opens the file and
// raises its window.
//
//   second start -> HandToRunningInstance(name, line) -> "line\n" -> InstanceServer -> Received(line)
//                   <- "OK\n" once taken; no listener: the second start becomes the first.
//
// The socket lives in a folder only this user may enter, and each side asks the kernel who the
// other is (SO_PEERCRED): a command line, which names the person's files, only ever goes to a
// program of the same user. When another user holds the socket or its folder, this start runs as
// a program of its own and says so (SquatWarning).

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace keldray {

// The socket for this user and display, in the folder "keldray-UID" of $XDG_RUNTIME_DIR (when set)
// or of the temporary folder, made with mode 0700 when missing. Empty when that folder is not this
// user's alone; *problem (when given) then says why.
QString InstanceSocketName(QString* problem = nullptr);

enum class HandOver {
  Taken,         // the running program confirmed it
  NobodyThere,   // nobody listens, or no answer came in time: this start becomes the program
  HeldByOther,   // another user listens there: nothing was sent
};

// Hands the command line to the program listening on name.
HandOver HandToRunningInstance(const QString& name, const QString& commandLine, int timeoutMs = 5000);

// What a start that cannot be the one program tells the person, given why (InstanceSocketName's
// problem, or HeldByOtherReason).
QString SquatWarning(const QString& reason);
QString HeldByOtherReason(const QString& name);
// Shows it in a warning over the window that does not stop the program.
void ShowSquatWarning(QWidget& window, const QString& text);

class InstanceServer : public QObject {
  Q_OBJECT

 public:
  // Listens on name unless a live program already does. A socket left behind by a program that
  // ended without removing it (nobody answers on it) is replaced; one another user listens on is
  // left alone (HeldByOther).
  explicit InstanceServer(const QString& name, QObject* parent = nullptr);

  bool IsListening() const;
  bool HeldByOther() const { return heldByOther_; }

 signals:
  // A second start's command line: a file to open, or empty to just raise the window.
  void Received(const QString& commandLine);

 private:
  void AcceptConnections();

  QLocalServer* server_;
  bool heldByOther_ = false;
};

}  // namespace keldray
