#pragma once

// The desktop's side of linked boxes: the documents of the model's links are watched, and a save
// of one arrives in the model as a link notify (files/link_update.h), a deleted one closes its
// links. A save that comes while the model cannot take an entry (a target being set, a message
// being answered) waits until it can.

#include <QObject>
#include <QSet>
#include <QString>

namespace keldray {

class DocumentWatcher;
class Model;

class LinkFollower : public QObject {
  Q_OBJECT

 public:
  explicit LinkFollower(Model& model, QObject* parent = nullptr);

  // Watches the documents of the model's links, and no others.
  void Rewatch();
  // Takes up saves that had to wait.
  void TakeWaiting();
  DocumentWatcher& Watcher() { return *watcher_; }

 private:
  void Saved(const QString& document);
  void Gone(const QString& document);
  bool CanEnter() const;

  Model& model_;
  DocumentWatcher* watcher_;
  QSet<QString> waiting_;
  bool entering_ = false;
};

}  // namespace keldray
