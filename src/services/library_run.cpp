/*
 * Drives one download run as a chain of single transfers. Start resets the state and fetches
 * README, and FileDone moves the step on to the catalogue and then down the list built from it.
 * Each next fetch is queued through the event loop to Next. The run ends in End, which stops the
 * run deadline and emits finished, when the list runs out, a cancel is seen between list files,
 * the catalogue fails, a file cannot be stored or the run's byte budget is spent.
 */
#include "services/library_run.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "files/file_io.h"
#include "files/model_library.h"
#include "files/profile.h"
#include "model/host.h"

namespace keldray {

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QStringList ToList(const std::vector<std::string>& names) {
  QStringList list;
  for (const std::string& name : names) list.append(FromUtf8(name));
  return list;
}

}  // namespace

LibraryRun::LibraryRun(Profile& profile, Host& host, QString library, std::string folder, QObject* parent)
    : QObject(parent), profile_(profile), host_(host), library_(std::move(library)), folder_(std::move(folder)) {
  connect(&transfer_, &LibraryTransfer::finished, this, &LibraryRun::FileDone);
  runDeadline_.setSingleShot(true);
  // The run deadline marks the run cancelled and stops the transfer in progress. A later End
  // called with no reason keeps the message set here.
  connect(&runDeadline_, &QTimer::timeout, this, [this] {
    cancelled_ = true;
    summary_.stopped = QStringLiteral("The download stopped: the run took longer than the %1 s allowed for it.")
                           .arg(runDeadline_.interval() / 1000);
    transfer_.Stop(LibraryTransfer::kTimedOut, summary_.stopped);
  });
}

void LibraryRun::Start() {
  running_ = true;
  cancelled_ = false;
  summary_ = {};
  list_.clear();
  index_ = 0;
  fetched_ = 0;
  step_ = Step::Readme;
  current_ = FromUtf8(kReadmeName);
  limits_ = ReadDownloadLimits(profile_);
  runDeadline_.setInterval(limits_.runSeconds * 1000);
  // A run time of 0 leaves the deadline unstarted, and the run then has no time bound.
  if (limits_.runSeconds > 0) runDeadline_.start();
  Next();
}

void LibraryRun::End(const QString& why) {
  runDeadline_.stop();
  if (!why.isEmpty()) summary_.stopped = why;
  running_ = false;
  cancelled_ = false;
  emit finished();
}

void LibraryRun::Next() {
  // README and the catalogue are fetched under the name current_ already holds. Only list files
  // take their name from list_, with index_ counting the files started.
  if (step_ == Step::Files) {
    if (cancelled_ || index_ >= list_.size()) {
      End();
      return;
    }
    current_ = list_[index_++];
  }
  const std::string name = current_.toStdString();
  // A file may take no more than its own limit or what is left of the run's bytes. With 100 MiB
  // for the run and 98 MiB fetched, a 10 MiB file limit becomes 2 MiB.
  currentLimit_ = std::min<qint64>(DownloadSizeLimit(name), limits_.mostBytes - fetched_);
  emit fileStarting(current_);
  const TransferLimits limits{RequestTimeout(profile_, host_), limits_.fileSeconds, currentLimit_};
  transfer_.Fetch(LibraryFileAddress(library_, current_), folder_ + name, limits);
}

void LibraryRun::ReadCatalog() {
  std::string text;
  ReadWholeFile(folder_ + std::string(kCatalogName), std::size_t(DownloadSizeLimit(kCatalogName)), text);
  const Catalog catalog = ParseCatalog(text);
  std::vector<std::string> list = BuildDownloadList(catalog, folder_);
  // With 250 names missing and at most 200 files per run, the first 200 in catalogue order are
  // kept and overLimit is 50.
  if (list.size() > std::size_t(limits_.mostFiles)) {
    summary_.overLimit = int(list.size()) - limits_.mostFiles;
    list.resize(std::size_t(limits_.mostFiles));
  }
  list_ = ToList(list);
  summary_.listed = int(list_.size());
  summary_.refused = int(catalog.refused.size());
  summary_.repeated = int(catalog.repeated.size());
  step_ = Step::Files;
  emit catalogRead(summary_.listed, ToList(catalog.refused), ToList(catalog.repeated));
  if (!list_.isEmpty()) emit progress(0, summary_.listed);
}

void LibraryRun::FileDone(const TransferResult& result) {
  // Bytes of a failed or too-large file count toward the run's budget too, since they were
  // received.
  fetched_ += result.size;
  const bool copied = result.ok;
  QString description = result.errorText;
  // A failure with neither a number nor a text is an answer too short to be a library file, and it
  // gets its text here.
  if (!copied && result.errorNumber == 0 && description.isEmpty()) {
    description = QStringLiteral("the server's answer was too short to be a library file");
  }
  const QString error = copied                      ? QString()
                        : result.errorNumber != 0 ? QString::number(result.errorNumber) + ' ' + description
                                                  : description;
  emit fileFinished(current_, copied, error);
  if (!copied) summary_.failures.append(current_ + QStringLiteral(": ") + description);
  if (step_ == Step::Files) {
    // README and the catalogue are not counted among the listed files. progress reports files
    // started, since index_ is already past the current one.
    ++(copied ? summary_.copied : summary_.failed);
    emit progress(index_, summary_.listed);
  }

  // A file that could not be stored has said why; every next one would fail the same way.
  if (result.storeFailed) {
    End(QStringLiteral("The download stopped: %1 could not be stored.").arg(current_));
    return;
  }
  // A too-large error under a limit below the file's own means the run's byte budget, not the
  // file, cut it short. The run ends rather than trying the next file, which would meet the same
  // budget.
  if (result.errorNumber == LibraryTransfer::kTooLarge && currentLimit_ < DownloadSizeLimit(current_.toStdString())) {
    const QString why =
        QStringLiteral("The download stopped: one run fetches at most %1 MiB; the rest is left for the next run.")
            .arg(limits_.mostBytes >> 20);
    End(why);  // said once, with the run's summary
    return;
  }
  switch (step_) {
    // A missing README does not end the run; a missing catalogue does, since no list can be made
    // without it.
    case Step::Readme:
      summary_.readmeFetched = copied;
      step_ = Step::Catalog;
      current_ = FromUtf8(kCatalogName);
      break;
    case Step::Catalog:
      if (!copied) {
        End();
        return;
      }
      summary_.catalogFetched = true;
      ReadCatalog();
      break;
    case Step::Files:
      break;
  }
  // The next file starts from the event loop, after the window's pending events (a cancel).
  QTimer::singleShot(0, this, &LibraryRun::Next);
}

}  // namespace keldray
