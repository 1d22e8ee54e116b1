#pragma once

// One download run over the model library (files/model_library.h): README.txt and catalog.txt,
// then each catalogue file the download folder lacks, in catalogue order. Between files the event
// loop runs, so a cancel takes effect before the next file. The desktop window and keldray-cli both
// drive a run and show its signals their own way.

#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

#include "services/library_transfer.h"

namespace keldray {

class Host;
class Profile;

struct RunSummary {
  bool catalogFetched = false;
  int listed = 0;   // files the folder lacked
  int copied = 0;   // of those, fetched and stored
  int failed = 0;   // of those, not fetched or not stored
  int refused = 0;  // catalogue names that are not plain file names
  bool readmeFetched = false;
  QStringList failures;  // "NAME: why" for each file not fetched or not stored, in run order
};

class LibraryRun : public QObject {
  Q_OBJECT

 public:
  // library: the base address, ending in "/"; folder: the settled download folder, ending in "/".
  // Failed files are only counted and listed: whoever drives the run tells them once, at the end.
  LibraryRun(Profile& profile, Host& host, QString library, std::string folder, QObject* parent = nullptr);

  void Start();
  // Stops before the next file; the file in transfer completes.
  void Cancel() { cancelled_ = true; }
  bool Running() const { return running_; }
  const RunSummary& Summary() const { return summary_; }

 signals:
  void fileStarting(const QString& name);
  // error: the error number and text, "203 ...", or the text alone when the transfer went well but
  // its answer was no library file (empty when copied).
  void fileFinished(const QString& name, bool copied, const QString& error);
  // The catalogue is in; listed names are about to come. refused: the names that will not.
  void catalogRead(int listed, const QStringList& refused);
  void progress(int done, int listed);
  void finished();

 private:
  enum class Step { Readme, Catalog, Files };
  void Next();
  void FileDone(const TransferResult& result);

  Profile& profile_;
  Host& host_;
  QString library_;
  std::string folder_;
  LibraryTransfer transfer_;
  Step step_ = Step::Readme;
  QStringList list_;
  int index_ = 0;
  QString current_;
  bool cancelled_ = false;
  bool running_ = false;
  RunSummary summary_;
};

}  // namespace keldray
