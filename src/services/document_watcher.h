#pragma once

// Saved documents watched for new contents, for boxes that follow a spreadsheet cell.
//
// Spreadsheets save by writing a new file and renaming it over the old one, which ends any watch
// on the old file: the folder is watched too, and after the events of a save have settled each
// document's identity (inode, size, modification time) is compared with the last one seen.
// A document no longer there on two looks in a row (a save that renames the old file away first
// leaves a moment without one) is gone.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QFileSystemWatcher;

namespace keldray {

class DocumentWatcher : public QObject {
  Q_OBJECT

 public:
  explicit DocumentWatcher(QObject* parent = nullptr);

  // The documents to watch, in place of the last set. A document new to the set starts from what
  // is there now: only a later save counts; one already watched keeps what was last seen.
  void Watch(const QStringList& documents);
  QStringList Watched() const { return stamps_.keys(); }

  // How long a save's events settle before the documents are looked at, in milliseconds.
  static constexpr int kSettleMs = 200;

 signals:
  void Saved(const QString& document);  // new contents under the document's name
  void Gone(const QString& document);   // deleted or renamed away

 private:
  struct Stamp {
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const QString& path);
  void Look();
  void WatchPaths();

  QFileSystemWatcher* watcher_;
  QTimer settle_;
  QHash<QString, Stamp> stamps_;
  QHash<QString, int> missingLooks_;  // looks in a row that found a watched document missing
};

}  // namespace keldray
