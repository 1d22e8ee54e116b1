#pragma once

// One library file fetched over the network (http, https or file addresses), without blocking the
// thread: the window repaints and its Cancel button works while the bytes arrive. Qt Core and Qt
// Network only, so keldray-cli shares it.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace keldray {

struct TransferResult {
  bool ok = false;
  QByteArray bytes;
  // On failure: the network's error number and text; 0 and "" when the transfer itself went well
  // but its answer cannot be a library file (too short).
  int errorNumber = 0;
  QString errorText;
};

class LibraryTransfer : public QObject {
  Q_OBJECT

 public:
  // Error numbers of our own, beside the network's.
  static constexpr int kTimedOut = 4;    // QNetworkReply::TimeoutError
  static constexpr int kTooLarge = 299;  // QNetworkReply::UnknownContentError

  explicit LibraryTransfer(QObject* parent = nullptr);
  ~LibraryTransfer() override;

  // Fetches the address; finished() follows once. timeoutSeconds: how long the server may stay
  // silent (0: for ever). limit: the most bytes accepted.
  void Fetch(const QUrl& address, int timeoutSeconds, qint64 limit);

 signals:
  void finished(const keldray::TransferResult& result);

 private:
  void Received();
  void Done();
  void Fail(int number, const QString& text);

  QNetworkAccessManager* network_;
  QPointer<QNetworkReply> reply_;
  QTimer silence_;
  QByteArray bytes_;
  qint64 limit_ = 0;
  bool failed_ = false;
  TransferResult failure_;
};

// The address of a file in the library: the base address (ending in "/") followed by the name,
// which is taken as a name and never as an address of its own.
QUrl LibraryFileAddress(const QString& base, const QString& name);

}  // namespace keldray
