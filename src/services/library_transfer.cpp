/*
 * Fetch opens a pending file and a network reply and arms two timers. Received streams each
 * arrival into the file while checking its size, and Fail records the first error and aborts the
 * reply. Done is reached through the reply's finished signal and settles a single TransferResult,
 * committing the file only when no check failed. failed_ and reply_ together let only the first
 * failure count and stop bytes from being taken after it.
 */
#include "services/library_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "files/file_io.h"
#include "files/model_library.h"

namespace keldray {

namespace {

// Bytes Qt keeps for a reply before it stops reading from the network: memory stays this small.
constexpr qint64 kReadBuffer = 1 << 20;

QString TooLarge(qint64 limit) { return QStringLiteral("The file is larger than the %1 bytes allowed for it.").arg(limit); }

}  // namespace

LibraryTransfer::LibraryTransfer(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {
  silence_.setSingleShot(true);
  connect(&silence_, &QTimer::timeout, this, [this] {
    Fail(kTimedOut, QStringLiteral("The request timed out after %1 s.").arg(silence_.interval() / 1000));
  });
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, [this] {
    Fail(kTimedOut, QStringLiteral("The file took longer than the %1 s allowed for it.").arg(deadline_.interval() / 1000));
  });
}

// Signals are cut before the abort, so the finished signal the abort may bring does not reach Done
// on an object being destroyed.
LibraryTransfer::~LibraryTransfer() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
  }
}

void LibraryTransfer::Fetch(const QUrl& address, const std::string& path, const TransferLimits& limits) {
  limit_ = limits.maxBytes;
  failed_ = false;
  file_ = std::make_unique<PendingFile>(path, LinkRule::Refuse);
  QNetworkRequest request(address);
  // Redirects are followed, but never from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = network_->get(request);
  reply->setReadBufferSize(kReadBuffer);
  reply_ = reply;
  connect(reply, &QNetworkReply::readyRead, this, &LibraryTransfer::Received);
  connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 total) {
    // The silence timer restarts on every progress report while it runs. total is the size the
    // server announced, so an oversized file can fail before its bytes are read.
    if (silence_.interval() > 0 && silence_.isActive()) silence_.start();
    if (total > limit_) Fail(kTooLarge, TooLarge(limit_));
  });
  connect(reply, &QNetworkReply::finished, this, &LibraryTransfer::Done);
  silence_.stop();
  silence_.setInterval(limits.silenceSeconds * 1000);
  if (limits.silenceSeconds > 0) silence_.start();
  deadline_.stop();
  deadline_.setInterval(limits.deadlineSeconds * 1000);
  if (limits.deadlineSeconds > 0) deadline_.start();
  // A name that cannot be written (a link, a folder, read-only) is not worth fetching; the next
  // name may well be written.
  if (!file_->Ok()) Fail(0, QString::fromStdString(file_->Status().error));
}

void LibraryTransfer::Stop(int number, const QString& text) { Fail(number, text); }

void LibraryTransfer::Received() {
  if (!reply_ || failed_) return;
  if (silence_.interval() > 0) silence_.start();
  // A Content-Length above the limit fails at once, before any body byte is written.
  if (reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit_) {
    Fail(kTooLarge, TooLarge(limit_));
    return;
  }
  while (reply_ && !failed_ && reply_->bytesAvailable() > 0) {
    // At most one byte past the limit is read. With a limit of 1000 and 990 bytes stored, 11 bytes
    // are asked for, and if all 11 arrive the size is 1001, which fails as too large.
    const QByteArray chunk = reply_->read(std::min<qint64>(reply_->bytesAvailable(), limit_ + 1 - file_->Size()));
    if (chunk.isEmpty()) break;
    if (!file_->Append(std::string_view(chunk.constData(), size_t(chunk.size())))) {
      // A failed write is flagged as a store failure, which makes the run end instead of going on.
      Fail(0, QString::fromStdString(file_->Status().error), true);
      return;
    }
    if (file_->Size() > limit_) Fail(kTooLarge, TooLarge(limit_));
  }
}

void LibraryTransfer::Fail(int number, const QString& text, bool storeFailed) {
  // Only the first failure is kept. Stop or a timer firing after a failure, or while no reply
  // exists, does nothing.
  if (!reply_ || failed_) return;
  failed_ = true;
  failure_ = {false, file_ ? file_->Size() : 0, number, text, storeFailed};
  // The partial file is abandoned rather than committed.
  if (file_) file_->Abandon();
  reply_->abort();  // finished() follows, and with it Done()
}

void LibraryTransfer::Done() {
  silence_.stop();
  deadline_.stop();
  QNetworkReply* reply = reply_;
  if (!reply) return;
  // Bytes still buffered when the reply finished are drained before the file's size is judged.
  if (!failed_ && reply->error() == QNetworkReply::NoError) Received();
  // reply_ is cleared first, so any later Stop finds no reply and does nothing.
  reply_ = nullptr;
  reply->deleteLater();
  TransferResult result;
  // The checks run in order: a recorded failure, then a network error, then an answer too short
  // for a library file, then a failed commit. Only a file that passes all four is reported ok.
  if (failed_) {
    result = failure_;
  } else if (reply->error() != QNetworkReply::NoError) {
    result = {false, file_->Size(), int(reply->error()), reply->errorString()};
  } else if (!IsCompleteDownload(std::size_t(file_->Size()))) {
    result = {false, file_->Size(), 0, {}};  // a short error page, not a library file
  } else if (const FileResult stored = file_->Commit(); !stored.ok) {
    result = {false, file_->Size(), 0, QString::fromStdString(stored.error), true};
  } else {
    result = {true, file_->Size(), 0, {}};
  }
  file_.reset();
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
