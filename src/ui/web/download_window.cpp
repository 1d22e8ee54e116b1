/*
 * frmInternet drives a download of the model library into a local folder. ModelDirectoryDownload
 * settles the folder, shows the introduction and offers to stop when offline. It then clears the
 * labels and bar, disables "&OK" and the read-me button, and starts a LibraryRun whose signals
 * update them. The run's finished signal calls Finish, which writes the closing counts, re-enables
 * "&OK" and shows FailureSummary's message when it is not empty. run_ lives until "&OK" or a close
 * after the run, so Running and Cancel refer to it meanwhile.
 */
#include "ui/web/download_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QNetworkInformation>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "files/model_document.h"
#include "files/model_library.h"
#include "model/help_topics.h"
#include "services/desktop_open.h"
#include "services/library_run.h"
#include "ui/host/qt_host.h"
#include "ui/kit/resizer.h"
#include "ui/kit/text_viewer.h"
#include "ui/kit/twips.h"
#include "ui/host/view_kit.h"
#include "ui/kit/window_place.h"

namespace keldray {

namespace {

// Client area in twips: 5700 wide, so that the progress bar at 143 sits in the middle; the buttons,
// whose height is free, are 375 high with a margin below them.
constexpr int kClientWidth = 5700;
// The buttons sit at y 2880 and are 375 high, so they end at 3255 and leave 120 twips below them.
constexpr int kClientHeight = 3375;
constexpr int kLabelWidth = 5415;
constexpr int kRowHeight = 375;

struct LabelPlace {
  const char* name;
  int y;
  bool bold;
};
constexpr LabelPlace kLabels[] = {
    {"lblCatalog", 120, false}, {"lblFile", 600, false}, {"lblDirectory", 1110, false}, {"lblFileCount", 1605, true}};

struct ButtonPlace {
  const char* name;
  const char* caption;
  int x;
  int width;
};
// With 1080-wide buttons at 240 and 1560, the gaps are 240; the read-me button ends at 2880 + 2520
// = 5400.
constexpr ButtonPlace kButtons[] = {{"cmdOK", "&OK", 240, 1080},
                                    {"cmdCancel", "&Cancel", 1560, 1080},
                                    {"cmdDisplayDownloadedReadme", "&Display Downloaded Readme.txt", 2880, 2520}};
constexpr int kButtonY = 2880;

// The leading blanks centre the lines in the message box.
constexpr const char* kIntroduction =
    "      This facility downloads those contents of the\r\n"
    "       Keldray On-the-Web Information Service that\r\n"
    "                  you don't already have.\r\n"
    "      After downloading, please read the downloaded\r\n"
    "README.TXT file, for an explanation of all downloaded files.";

}  // namespace

// toldStop is true when there is no stop reason, or when some failure line already ends with it,
// as a failure "x: R" does for a stop reason "R".
QString FailureSummary(const RunSummary& summary, const QString& library) {
  // Why the run stopped early, unless a failed file already says it.
  const bool toldStop = summary.stopped.isEmpty() ||
                        std::any_of(summary.failures.begin(), summary.failures.end(),
                                    [&](const QString& failure) { return failure.endsWith(summary.stopped); });
  // With no failures, the result is empty when there is no stop reason, and otherwise is the stop
  // reason alone.
  if (summary.failures.isEmpty()) return toldStop ? QString() : summary.stopped;
  const QString stop = toldStop ? QString() : QStringLiteral("\r\n") + summary.stopped;
  // The heading tells whether the catalogue itself was read; the library address goes into it
  // either way.
  const QString head =
      summary.catalogFetched
          ? QStringLiteral("Not every file could be downloaded from the model library at %1:").arg(library)
          : QStringLiteral("Nothing was downloaded: the model library at %1 could not be read. Check its address "
                           "(Options > Settings...) and this computer's connection to it.")
                .arg(library);
  // The heading, then one failure per line, then the stop reason on a line of its own when no
  // failure already told it.
  return head + QStringLiteral("\r\n") + summary.failures.join(QStringLiteral("\r\n")) + stop;
}

bool IsOnline() {
  // Loads Qt's default backend only when no instance exists, and answers false if it cannot load.
  // Only Online counts, not a reachable site or a local network.
  if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend()) return false;
  return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Online;
}

frmInternet::frmInternet(QtHost& host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), isConnected(IsOnline), host_(host) {
  setObjectName(QStringLiteral("frmInternet"));
  setWindowTitle(QStringLiteral("Download Keldray Models"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setProperty("helpTopic", help::kOnTheWeb);  // F1
  resize(Px(kClientWidth), Px(kClientHeight));
  createControls();
  resizer_ = new Resizer(this);
  setFixedSize(size());
  CentreForm(this);
}

frmInternet::~frmInternet() = default;

void frmInternet::createControls() {
  QLabel** labels[] = {&lblCatalog_, &lblFile_, &lblDirectory_, &lblFileCount_};
  for (size_t i = 0; i < std::size(kLabels); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(kLabels[i].name));
    // Labels are centred at (5700 - 5415) / 2 = 142 in integer twips, one to the left of the bar
    // at 143.
    label->setGeometry(TwipsRect((kClientWidth - kLabelWidth) / 2, kLabels[i].y, kLabelWidth, kRowHeight));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Arial(8.25, kLabels[i].bold));
    *labels[i] = label;
  }
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar1"));
  progress_->setGeometry(TwipsRect(143, 2280, kLabelWidth, kRowHeight));
  progress_->setTextVisible(false);

  QPushButton** buttons[] = {&cmdOK_, &cmdCancel_, &cmdDisplayDownloadedReadme_};
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    auto* button = new QPushButton(QString::fromLatin1(kButtons[i].caption), this);
    button->setObjectName(QString::fromLatin1(kButtons[i].name));
    button->setGeometry(TwipsRect(kButtons[i].x, kButtonY, kButtons[i].width, kRowHeight));
    button->setFont(Arial(8.25));
    Tag(button, 'B');
    *buttons[i] = button;
  }
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    // "&OK" is disabled while a run goes on and enabled again by Finish, so this drops only a run
    // that has ended.
    hide();
    run_.reset();
  });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] {
    // Only asks the run to stop; the window stays until the person presses "&OK" or closes it.
    if (run_) run_->Cancel();
  });
  connect(cmdDisplayDownloadedReadme_, &QPushButton::clicked, this, &frmInternet::ShowReadme);
}

bool frmInternet::Running() const { return run_ && run_->Running(); }

void frmInternet::ModelDirectoryDownload() {
  // A second request while files are coming brings the window forward instead of starting a second
  // run.
  if (Running()) {
    raise();
    activateWindow();
    return;
  }
  Profile& profile = host_.profile();
  const auto folder = SetLocalModelDirectory(profile, host_);
  if (!folder) {
    hide();
    return;
  }
  host_.ShowMessage({std::string(kTitle), kIntroduction, MessageIcon::Information, MessageButtons::Ok});
  // Offline, the person may still go on with OK; only Cancel stops here. When online, no question
  // is asked.
  if (!isConnected() &&
      host_.ShowMessage({std::string(kTitle), "Please ensure you have an active internet connection before proceeding.",
                         MessageIcon::Information, MessageButtons::OkCancel}) == Answer::Cancel) {
    hide();
    return;
  }

  for (QLabel* label : {lblCatalog_, lblFile_, lblDirectory_, lblFileCount_}) label->clear();
  progress_->reset();
  show();
  raise();
  activateWindow();
  host_.SetPointer(Pointer::Busy);
  cmdOK_->setEnabled(false);
  cmdCancel_->setEnabled(true);
  cmdDisplayDownloadedReadme_->setEnabled(false);
  lblDirectory_->setText(QStringLiteral("To ") + QString::fromStdString(*folder));

  // Replaces any earlier, ended run; the address is read from the profile at each start.
  run_ = std::make_unique<LibraryRun>(profile, host_, QString::fromStdString(LibraryAddress(profile)), *folder);
  connect(run_.get(), &LibraryRun::fileStarting, this,
          [this](const QString& name) { lblFile_->setText(QStringLiteral("Copying ") + name); });
  connect(run_.get(), &LibraryRun::fileFinished, this, [this](const QString& name, bool copied) {
    lblFile_->setText(name + (copied ? QStringLiteral(" copied") : QStringLiteral(" copy error.")));
  });
  // Whatever lblFile_ showed when the catalogue was read moves up to lblCatalog_, leaving lblFile_
  // free for the files. A listed count of zero says there were no new models.
  connect(run_.get(), &LibraryRun::catalogRead, this, [this](int listed) {
    lblCatalog_->setText(lblFile_->text());
    lblFile_->clear();
    lblFileCount_->setText(listed > 0 ? QStringLiteral("Downloading %1 files.").arg(listed)
                                      : QStringLiteral("There were no new models to download."));
  });
  connect(run_.get(), &LibraryRun::progress, this, [this](int done, int listed) {
    progress_->setRange(0, listed);
    // The bar counts every file handled, and the label only those copied. With listed 5, done 3
    // and copied 2, the bar stands at 3 of 5 and the label reads "2 of 5 transferred".
    progress_->setValue(done);
    // Only the files that arrived count as transferred.
    if (done > 0) {
      lblFileCount_->setText(QStringLiteral("%1 of %2 transferred").arg(run_->Summary().copied).arg(listed));
    }
  });
  connect(run_.get(), &LibraryRun::finished, this, &frmInternet::Finish);
  run_->Start();
}

void frmInternet::Finish() {
  const RunSummary& summary = run_->Summary();
  lblFile_->clear();
  if (!summary.catalogFetched) lblFileCount_->setText(QStringLiteral("Nothing was downloaded."));
  if (summary.refused > 0) {
    const QString skipped = QStringLiteral("%1 unsafe catalogue names skipped.").arg(summary.refused);
    // Appended after any count already shown, for example "Downloading 4 files. 2 unsafe catalogue
    // names skipped."
    lblFileCount_->setText(lblFileCount_->text().isEmpty() ? skipped : lblFileCount_->text() + ' ' + skipped);
  }
  cmdOK_->setEnabled(true);
  // Only a read-me of this run: an older one may describe other files.
  cmdDisplayDownloadedReadme_->setEnabled(summary.readmeFetched);
  cmdCancel_->setEnabled(false);
  host_.SetPointer(Pointer::Normal);
  if (const QString failed = FailureSummary(summary, QString::fromStdString(LibraryAddress(host_.profile())));
      !failed.isEmpty()) {
    host_.ShowMessage({std::string(kTitle), failed.toStdString(), MessageIcon::Warning, MessageButtons::Ok});
  }
}

void frmInternet::ShowReadme() {
  const std::string folder = SettleDownloadFolder(host_.profile(), host_);
  const std::string readme = FindReadme(folder);
  // With no read-me found, LocateFile is given the path where it would be, and the pointer is set
  // back to normal.
  if (readme.empty()) {
    LocateFile(host_, folder + std::string(kReadmeName), true);
    host_.SetPointer(Pointer::Normal);
    return;
  }
  // A desktop without a text viewer hands text to a terminal program and gives up; the help
  // viewer shows the read-me then.
  OpenWithDesktop(QString::fromStdString(readme), this, [this, readme] {
    std::string text;
    // The fallback reads the file itself; an empty error means the text was read.
    const std::string error = ReadReadme(readme, text);
    if (error.empty() &&
        ShowInTextViewer(QString::fromStdString(std::string(kReadmeName)), QString::fromStdString(text))) {
      return;
    }
    host_.ShowMessage({std::string(kTitle),
                       "No program on this computer shows text files, and the read-me could not be shown here" +
                           (error.empty() ? std::string(".") : ": " + error) + "\nThe read-me is the file\n" + readme,
                       MessageIcon::Warning, MessageButtons::Ok});
  });
}

// The close event is always ignored: while a run goes on nothing happens, and after it the window
// hides itself and drops the run.
void frmInternet::closeEvent(QCloseEvent* event) {
  // While files come only Cancel stops the run; afterwards closing is OK.
  event->ignore();
  if (Running()) return;
  hide();
  run_.reset();
}

}  // namespace keldray
