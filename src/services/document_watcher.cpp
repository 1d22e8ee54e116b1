/*
 * Each watched document keeps a stamp, and the watcher covers both the document and its folder.
 * Any watch event restarts the settle timer, and only when that timer fires does Look compare
 * fresh stamps with the stored ones and emit Saved or Gone. Watch replaces the document set, and
 * WatchPaths brings the watcher's paths in line with the stamps after each Watch and each look.
 */
#include "services/document_watcher.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>

namespace keldray {

DocumentWatcher::DocumentWatcher(QObject* parent) : QObject(parent), watcher_(new QFileSystemWatcher(this)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &DocumentWatcher::Look);
  // Every event starts the wait again: a save is several events within a few milliseconds.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
}

// A path that stat cannot reach gives the default stamp, with exists false. The time is kept in
// nanoseconds: 5 s and 250 ns make 5000000250, so two saves within one second still differ.
DocumentWatcher::Stamp DocumentWatcher::StampOf(const QString& path) {
  struct stat s {};
  if (::stat(QFile::encodeName(path).constData(), &s) != 0) return {};
  return {true, quint64(s.st_dev), quint64(s.st_ino), qint64(s.st_size),
          qint64(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec};
}

void DocumentWatcher::Watch(const QStringList& documents) {
  QHash<QString, Stamp> stamps;
  for (const QString& document : documents) {
    const auto known = stamps_.constFind(document);
    // A document kept from the last set keeps its stored stamp, so a save that came while the set
    // changed is still seen by the next look.
    stamps.insert(document, known != stamps_.cend() ? *known : StampOf(document));
  }
  stamps_ = std::move(stamps);
  // Miss counts of documents no longer in the set are dropped, so one added again later starts
  // counting from zero.
  for (auto it = missingLooks_.begin(); it != missingLooks_.end();) {
    it = stamps_.contains(it.key()) ? std::next(it) : missingLooks_.erase(it);
  }
  WatchPaths();
}

void DocumentWatcher::WatchPaths() {
  QSet<QString> wanted;
  for (auto it = stamps_.cbegin(); it != stamps_.cend(); ++it) {
    // The folder is always wanted, and the file only while it exists, so a document renamed away
    // is still noticed when a new file appears beside it.
    wanted.insert(QFileInfo(it.key()).absolutePath());
    if (it->exists) wanted.insert(it.key());
  }
  QStringList stale;
  for (const QString& path : watcher_->files() + watcher_->directories()) {
    if (!wanted.contains(path)) stale << path;
  }
  if (!stale.isEmpty()) watcher_->removePaths(stale);
  // A file renamed over a watched one is not watched itself: it is added again.
  QStringList missing;
  const QStringList watched = watcher_->files() + watcher_->directories();
  for (const QString& path : wanted) {
    if (!watched.contains(path) && QFileInfo::exists(path)) missing << path;
  }
  if (!missing.isEmpty()) watcher_->addPaths(missing);
}

void DocumentWatcher::Look() {
  QStringList saved, gone;
  bool lookAgain = false;
  for (auto it = stamps_.begin(); it != stamps_.end(); ++it) {
    const Stamp now = StampOf(it.key());
    // A first miss leaves the stored stamp as it was and asks for another look; a second miss
    // makes the document gone. A document that was missing and is there again differs from its
    // stamp and counts as saved.
    if (!now.exists && it->exists) {
      if (++missingLooks_[it.key()] < 2) {
        lookAgain = true;
        continue;
      }
      gone << it.key();
    } else if (now.exists && !(now == *it)) {
      saved << it.key();
    }
    missingLooks_.remove(it.key());
    *it = now;
  }
  WatchPaths();
  if (lookAgain) settle_.start();
  // Signals go out only after the loop, so a slot that calls Watch, which replaces stamps_, cannot
  // change it while it is being walked.
  for (const QString& document : gone) emit Gone(document);
  for (const QString& document : saved) emit Saved(document);
}

}  // namespace keldray
