/*
 * Watches each document named by the model's links, and hands a save to FollowDocument or a
 * deletion to CloseLinks. A save that arrives during an entry or in target mode is queued, then
 * replayed later by TakeWaiting.
 */
#include "ui/host/link_follower.h"

#include <QStringList>
#include <QTimer>
#include <utility>

#include "files/link_update.h"
#include "model/model.h"
#include "services/document_watcher.h"

namespace keldray {

LinkFollower::LinkFollower(Model& model, QObject* parent)
    : QObject(parent), model_(model), watcher_(new DocumentWatcher(this)) {
  connect(watcher_, &DocumentWatcher::Saved, this, &LinkFollower::Saved);
  connect(watcher_, &DocumentWatcher::Gone, this, &LinkFollower::Gone);
}

void LinkFollower::Rewatch() {
  QStringList documents;
  for (const CellLink& link : model_.Links) {
    const QString document = QString::fromStdString(link.document);
    if (!documents.contains(document)) documents << document;
  }
  watcher_->Watch(documents);
}

bool LinkFollower::CanEnter() const { return !entering_ && !model_.TargetMode; }

void LinkFollower::Saved(const QString& document) {
  if (!CanEnter()) {
    waiting_.insert(document);
    return;
  }
  // entering_ queues any save that arrives while FollowDocument is still running.
  entering_ = true;
  FollowDocument(model_, document.toStdString());
  entering_ = false;
  // Saves that came while a message was up.
  if (!waiting_.isEmpty()) QTimer::singleShot(0, this, &LinkFollower::TakeWaiting);
}

void LinkFollower::Gone(const QString& document) {
  waiting_.remove(document);
  CloseLinks(model_, document.toStdString());
}

void LinkFollower::TakeWaiting() {
  if (!CanEnter()) return;
  // The set is emptied before the replay, so a save that must wait again is queued afresh rather
  // than lost.
  const QSet<QString> waiting = std::exchange(waiting_, {});
  for (const QString& document : waiting) Saved(document);
}

}  // namespace keldray
