#pragma once

// frmInternet: the model library's download window. The run itself is services/library_run.h; this
// window asks before it starts, shows each file and the progress, and lets the person cancel.

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace keldray {

class LibraryRun;
class QtHost;
class Resizer;

class frmInternet : public QWidget {
  Q_OBJECT

 public:
  frmInternet(QtHost& host, QWidget* parent);
  ~frmInternet() override;

  // "&Web Information Service": the whole run, from the folder to the last file.
  void ModelDirectoryDownload();
  // "&Display Downloaded Readme.txt" and "&View Downloaded Readme": the read-me in the desktop's
  // text viewer.
  void ShowReadme();
  bool Running() const;

  // Whether the machine is online, from Qt's network information; false when it cannot tell.
  // Tests put their own answer here.
  std::function<bool()> isConnected;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void createControls();
  void Finish();

  QtHost& host_;
  QLabel* lblCatalog_ = nullptr;
  QLabel* lblFile_ = nullptr;
  QLabel* lblDirectory_ = nullptr;
  QLabel* lblFileCount_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdDisplayDownloadedReadme_ = nullptr;
  Resizer* resizer_ = nullptr;
  std::unique_ptr<LibraryRun> run_;
};

struct RunSummary;

// The one message that tells, in words, what a run could not fetch and why; empty when nothing
// failed. library: the library's address, as the person set it.
QString FailureSummary(const RunSummary& summary, const QString& library);

// Qt's network information: true only when it reports the machine online.
bool IsOnline();

}  // namespace keldray
