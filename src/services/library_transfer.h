#pragma once

// One library file fetched over the network (http, https or file addresses) straight into its place
// on disk, without blocking the thread: the window repaints and its Cancel button works while the
// bytes arrive. The bytes go to disk as they come, through the program's file writer, so memory
// stays small whatever the server sends, and the transfer stops as soon as the file passes its
// limit. Qt Core and Qt Network only, so keldray-cli shares it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace keldray {

class PendingFile;

struct TransferResult {
  bool ok = false;  // fetched whole and stored
  qint64 size = 0;  // bytes received
  // On failure: the network's error number and text; 0 and "" when the transfer itself went well
  // but its answer cannot be a library file (too short), 0 and the system's text when the file
  // could not be stored.
  int errorNumber = 0;
  QString errorText;
  // The bytes could not be written (a full disk, a folder gone): a next file would fare no better.
  bool storeFailed = false;
};

struct TransferLimits {
  int silenceSeconds = 0;   // how long the server may stay silent; 0: for ever
  int deadlineSeconds = 0;  // how long the whole file may take; 0: for ever
  qint64 maxBytes = 0;      // the most bytes accepted
};

class LibraryTransfer : public QObject {
  Q_OBJECT

 public:
  // Error numbers of our own, beside the network's.
  static constexpr int kTimedOut = 4;    // QNetworkReply::TimeoutError
  static constexpr int kTooLarge = 299;  // QNetworkReply::UnknownContentError

  explicit LibraryTransfer(QObject* parent = nullptr);
  ~LibraryTransfer() override;

  // Fetches the address into the file at path (never through a link); finished() follows once.
  void Fetch(const QUrl& address, const std::string& path, const TransferLimits& limits);
  // Stops the transfer in progress with this error; finished() follows.
  void Stop(int number, const QString& text);

 signals:
  void finished(const keldray::TransferResult& result);

 private:
  void Received();
  void Done();
  void Fail(int number, const QString& text, bool storeFailed = false);

  QNetworkAccessManager* network_;
  QPointer<QNetworkReply> reply_;
  QTimer silence_;
  QTimer deadline_;
  std::unique_ptr<PendingFile> file_;
  qint64 limit_ = 0;
  bool failed_ = false;
  TransferResult failure_;
};

// The address of a file in the library: the base address (ending in "/") followed by the name,
// which is taken as a name and never as an address of its own.
QUrl LibraryFileAddress(const QString& base, const QString& name);

}  // namespace keldray
