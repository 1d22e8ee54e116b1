#include "services/library_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace keldray {

LibraryTransfer::LibraryTransfer(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {
  silence_.setSingleShot(true);
  connect(&silence_, &QTimer::timeout, this, [this] {
    Fail(kTimedOut, QStringLiteral("The request timed out after %1 s.").arg(silence_.interval() / 1000));
  });
}

LibraryTransfer::~LibraryTransfer() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
  }
}

void LibraryTransfer::Fetch(const QUrl& address, int timeoutSeconds, qint64 limit) {
  bytes_.clear();
  limit_ = limit;
  failed_ = false;
  QNetworkRequest request(address);
  // Redirects are followed, but never from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = network_->get(request);
  reply_ = reply;
  connect(reply, &QNetworkReply::readyRead, this, &LibraryTransfer::Received);
  connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 total) {
    if (silence_.interval() > 0 && silence_.isActive()) silence_.start();
    if (total > limit_) Received();
  });
  connect(reply, &QNetworkReply::finished, this, &LibraryTransfer::Done);
  silence_.stop();
  if (timeoutSeconds > 0) {
    silence_.setInterval(timeoutSeconds * 1000);
    silence_.start();
  } else {
    silence_.setInterval(0);
  }
}

void LibraryTransfer::Received() {
  if (!reply_ || failed_) return;
  if (silence_.interval() > 0) silence_.start();
  const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
  bytes_ += reply_->readAll();
  if (announced > limit_ || bytes_.size() > limit_) {
    Fail(kTooLarge, QStringLiteral("The file is larger than the %1 bytes allowed for it.").arg(limit_));
  }
}

void LibraryTransfer::Fail(int number, const QString& text) {
  if (!reply_ || failed_) return;
  failed_ = true;
  failure_ = {false, {}, number, text};
  reply_->abort();  // finished() follows, and with it Done()
}

void LibraryTransfer::Done() {
  silence_.stop();
  QNetworkReply* reply = reply_;
  if (!reply) return;
  reply_ = nullptr;
  reply->deleteLater();
  TransferResult result;
  if (failed_) {
    result = failure_;
  } else if (reply->error() != QNetworkReply::NoError) {
    result = {false, {}, int(reply->error()), reply->errorString()};
  } else {
    bytes_ += reply->readAll();
    if (bytes_.size() > limit_) {
      result = {
          false, {}, kTooLarge, QStringLiteral("The file is larger than the %1 bytes allowed for it.").arg(limit_)};
    } else {
      result = {true, bytes_, 0, {}};
    }
  }
  bytes_.clear();
  emit finished(result);
}

QUrl LibraryFileAddress(const QString& base, const QString& name) {
  QUrl address(base);
  address.setQuery(QString());
  address.setFragment(QString());
  // Decoded mode: "#", "?" and "%" in a name are part of the name.
  address.setPath(address.path(QUrl::FullyDecoded) + name, QUrl::DecodedMode);
  return address;
}

}  // namespace keldray
