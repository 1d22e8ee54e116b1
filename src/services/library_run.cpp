#include "services/library_run.h"

#include <QTimer>
#include <utility>

#include "files/model_library.h"
#include "files/profile.h"
#include "model/host.h"

namespace keldray {

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

LibraryRun::LibraryRun(Profile& profile, Host& host, QString library, std::string folder, QObject* parent)
    : QObject(parent), profile_(profile), host_(host), library_(std::move(library)), folder_(std::move(folder)) {
  connect(&transfer_, &LibraryTransfer::finished, this, &LibraryRun::FileDone);
}

void LibraryRun::Start() {
  running_ = true;
  cancelled_ = false;
  summary_ = {};
  list_.clear();
  index_ = 0;
  step_ = Step::Readme;
  current_ = FromUtf8(kReadmeName);
  Next();
}

void LibraryRun::Next() {
  if (step_ == Step::Files) {
    if (cancelled_ || index_ >= list_.size()) {
      running_ = false;
      cancelled_ = false;
      emit finished();
      return;
    }
    current_ = list_[index_++];
  }
  emit fileStarting(current_);
  const int timeout = RequestTimeout(profile_, host_);
  transfer_.Fetch(LibraryFileAddress(library_, current_), timeout, DownloadSizeLimit(current_.toStdString()));
}

void LibraryRun::FileDone(const TransferResult& result) {
  const std::string name = current_.toStdString();
  int number = result.errorNumber;
  QString description = result.errorText;
  bool copied = result.ok && IsCompleteDownload(std::size_t(result.bytes.size()));
  if (copied) {
    const std::string error =
        StoreDownload(folder_ + name, std::string_view(result.bytes.constData(), result.bytes.size()));
    copied = error.empty();
    description = QString::fromStdString(error);
  }
  if (!copied && number == 0 && description.isEmpty()) {
    description = QStringLiteral("the server's answer was too short to be a library file");
  }
  const QString error = copied ? QString() : number != 0 ? QString::number(number) + ' ' + description : description;
  emit fileFinished(current_, copied, error);
  if (!copied) summary_.failures.append(current_ + QStringLiteral(": ") + description);

  switch (step_) {
    case Step::Readme:
      summary_.readmeFetched = copied;
      step_ = Step::Catalog;
      current_ = FromUtf8(kCatalogName);
      break;
    case Step::Catalog: {
      if (!copied) {
        running_ = false;
        cancelled_ = false;
        emit finished();
        return;
      }
      summary_.catalogFetched = true;
      const Catalog catalog = ParseCatalog(std::string_view(result.bytes.constData(), result.bytes.size()));
      for (const std::string& name : BuildDownloadList(catalog, folder_)) list_.append(FromUtf8(name));
      QStringList refused;
      for (const std::string& name : catalog.refused)
        refused.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
      summary_.listed = int(list_.size());
      summary_.refused = int(refused.size());
      step_ = Step::Files;
      emit catalogRead(summary_.listed, refused);
      if (!list_.isEmpty()) emit progress(0, summary_.listed);
      break;
    }
    case Step::Files:
      ++(copied ? summary_.copied : summary_.failed);
      emit progress(index_, summary_.listed);
      break;
  }
  // The next file starts from the event loop, after the window's pending events (a cancel).
  QTimer::singleShot(0, this, &LibraryRun::Next);
}

}  // namespace keldray
