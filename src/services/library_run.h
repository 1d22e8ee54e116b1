#pragma once

// One download run over the model library (files/model_library.h): README.txt and catalog.txt,
// then each catalogue file the download folder lacks, in catalogue order. Between files the event
// loop runs, so a cancel takes effect before the next file. The desktop window and keldray-cli both
// drive a run and show its signals their own way.
//
// A run is bounded (ReadDownloadLimits): each file by its size limit and its deadline, the run by
// its deadline, its number of files and its bytes. A file that cannot be stored (a full disk, a
// folder gone) ends the run after its one message: the next file would fail the same way.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <string>

#include "files/model_library.h"
#include "services/library_transfer.h"

namespace keldray {

class Host;
class Profile;

struct RunSummary {
  bool catalogFetched = false;
  int listed = 0;    // files the folder lacked, up to the run's most files
  int copied = 0;    // of those, fetched and stored
  int failed = 0;    // of those, not fetched or not stored
  int refused = 0;   // catalogue names that are not plain file names
  int repeated = 0;  // catalogue lines naming a file named before
  int overLimit = 0; // names beyond the run's most files, left for another run
  bool readmeFetched = false;
  QStringList failures;  // "NAME: why" for each file not fetched or not stored, in run order
  QString stopped;   // why the run ended before its list did; empty when it did not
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
  // The catalogue is in; listed names are about to come. refused: the names that will not, as not
  // plain file names; repeated: names the catalogue gave more than once.
  void catalogRead(int listed, const QStringList& refused, const QStringList& repeated);
  void progress(int done, int listed);
  void finished();

 private:
  enum class Step { Readme, Catalog, Files };
  void Next();
  void FileDone(const TransferResult& result);
  void ReadCatalog();
  void End(const QString& why = {});

  Profile& profile_;
  Host& host_;
  QString library_;
  std::string folder_;
  LibraryTransfer transfer_;
  QTimer runDeadline_;
  Step step_ = Step::Readme;
  QStringList list_;
  int index_ = 0;
  QString current_;
  qint64 currentLimit_ = 0;
  qint64 fetched_ = 0;  // bytes of the run so far
  DownloadLimits limits_;
  bool cancelled_ = false;
  bool running_ = false;
  RunSummary summary_;
};

}  // namespace keldray
