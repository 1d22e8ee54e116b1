#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <map>
#include <set>
#include <string>
#include <vector>

class QTcpServer;

namespace keldray::testing {

// A small web server on 127.0.0.1 for the download tests, on a free port, in a thread of its own so
// that it answers while the test waits on a window or a process. It serves the files put into it,
// answers 404 for any other path, and keeps silent for ever on the paths marked silent.
class LibraryServer {
 public:
  LibraryServer();
  ~LibraryServer();
  LibraryServer(const LibraryServer&) = delete;
  LibraryServer& operator=(const LibraryServer&) = delete;

  // name: the file's name in the library folder "/lib/".
  void Put(const std::string& name, const std::string& bytes);
  void Silence(const std::string& name);
  // Answers at once, then sends one byte every intervalMs for ever: never silent, never done.
  void Trickle(const std::string& name, int intervalMs);
  // "http://127.0.0.1:PORT/lib/"
  QString Base() const;
  // The decoded paths asked for, in order, without "/lib/".
  std::vector<std::string> Requests() const;

 private:
  void Accept();

  QThread thread_;
  QObject* context_ = nullptr;  // lives in thread_
  QTcpServer* server_ = nullptr;
  quint16 port_ = 0;
  mutable QMutex mutex_;
  std::map<std::string, std::string> files_;
  std::set<std::string> silent_;
  std::map<std::string, int> trickle_;
  std::vector<std::string> requests_;
};

}  // namespace keldray::testing
