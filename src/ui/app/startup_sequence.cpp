/*
 * Runs the program's start-up and handles a command line, both at the first start and when a
 * second start hands one over. StartProgram shows the splash and prepares the profile-based state
 * and an empty model. It then opens the command line's file and places and shows the window, using
 * screen sizes converted to twips. TakeSecondStart reuses OpenCommandLineFile once no modal dialog
 * is up.
 */
#include "ui/app/startup_sequence.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "advisor/vocabulary_upgrade.h"
#include "files/link_update.h"
#include "files/model_document.h"
#include "files/places.h"
#include "files/startup.h"
#include "files/text_import.h"
#include "model/version.h"
#include "ui/help/about_window.h"
#include "ui/chart/main_window.h"
#include "ui/host/qt_host.h"
#include "ui/kit/twips.h"
#include "ui/kit/window_place.h"

namespace keldray {

namespace {

// A window manager's title bar, for a window not shown yet whose frame is still unknown.
constexpr int kTitleBarAllowance = 30;  // pixels

ScreenRect ToTwips(const QRect& r) {
  return {r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel, r.width() * kTwipsPerPixel, r.height() * kTwipsPerPixel};
}

ScreenMetrics MeasureScreens(const QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ScreenMetrics m;
  // With no primary screen the metrics keep their default values.
  if (!screen) return m;
  const QRect primary = screen->geometry();
  const QRect all = screen->virtualGeometry();
  m.width = primary.width() * kTwipsPerPixel;
  m.height = primary.height() * kTwipsPerPixel;
  m.virtualLeft = all.x() * kTwipsPerPixel;
  m.virtualTop = all.y() * kTwipsPerPixel;
  m.virtualWidth = all.width() * kTwipsPerPixel;
  m.virtualHeight = all.height() * kTwipsPerPixel;
  m.border = (window.frameGeometry().width() - window.width()) * kTwipsPerPixel;
  // Before the window is shown its frame may still equal its geometry, so the title bar is never
  // taken as less than kTitleBarAllowance; e.g. a frame top of 0 gives 30 pixels times
  // kTwipsPerPixel.
  const int frameTop = window.geometry().top() - window.frameGeometry().top();
  m.titleBar = std::max(frameTop, kTitleBarAllowance) * kTwipsPerPixel;
  // The primary screen's usable area comes first, followed by every other screen's.
  m.screens.push_back(ToTwips(screen->availableGeometry()));
  for (const QScreen* other : QGuiApplication::screens()) {
    if (other != screen) m.screens.push_back(ToTwips(other->availableGeometry()));
  }
  return m;
}

}  // namespace

void OpenCommandLineFile(QtHost& host, frmDuPont& main, const QString& commandLine) {
  Model& model = host.model();
  switch (ClassifyCommandLine(commandLine.toStdString())) {
    case StartupFile::Model:
      if (OpenModel(model, commandLine.toStdString())) {
        OfferLinkUpdate(model);
        main.ShowRevenueIncrease();
      }
      break;
    case StartupFile::Text:
      ImportText(model, host.importProfile(), host.profile(), "KeldrayText", commandLine.toStdString());
      break;
    case StartupFile::None:
      break;
  }
}

std::optional<QString> HandOverCommandLine(const QString& commandLine) {
  // An empty line is handed over unchanged, so the running program only raises its window. The
  // path is made absolute because the running program's working folder can differ. A line that
  // ClassifyCommandLine calls None returns nullopt, and this start then carries it out itself.
  if (commandLine.isEmpty()) return commandLine;
  const QString absolute = QFileInfo(commandLine).absoluteFilePath();
  if (ClassifyCommandLine(commandLine.toStdString()) == StartupFile::None) return std::nullopt;
  return absolute;
}

void TakeSecondStart(QtHost& host, frmDuPont& main, const QString& commandLine) {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
    // The modal dialog is brought forward, and the same line is retried every 300 ms until no
    // modal widget is active, so the file never opens behind a pending question.
    QTimer::singleShot(300, &main, [&host, &main, commandLine] { TakeSecondStart(host, main, commandLine); });
    return;
  }
  if (main.isMinimized()) main.showNormal();
  main.raise();
  main.activateWindow();
  OpenCommandLineFile(host, main, commandLine);
  host.RefocusCurrentCell();
}

// Releasable only when minor is at most 99 and the revision is at most 26; e.g. minor 5 with
// letter 'C' (3) passes, while minor 100 does not.
bool VersionReleasable(int minor, int revision) { return minor <= 99 && revision <= 26; }

void StartProgram(QtHost& host, frmDuPont& main, frmAbout& about, const QString& commandLine) {
  Model& model = host.model();
  // The letter maps A to 1, B to 2 and so on; no letter counts as 0.
  const int revision = kRevisionLetter.empty() ? 0 : kRevisionLetter.front() - 'A' + 1;
  if (!VersionReleasable(kMinorVersion, revision)) {
    host.ShowMessage({std::string(kErrorTitle), "Please do not release this Version - see source code for details.",
                      MessageIcon::Warning, MessageButtons::Ok});
  }
  about.SetSplash(true);
  about.show();
  // Handles pending events so the splash paints before the slower steps below.
  QApplication::processEvents();

  CentreForm(&main);
  host.screens().Reset();
  CopySamplesOnFirstRun(host.profile(), host, ProgramFolder(), UserModelsFolder());
  // A profile an earlier version seeded takes this version's advisor vocabulary.
  UpgradeAdvisorVocabulary(host.profile(), Profile((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string()),
                           EarlierVocabularies(ProgramFolder()));
  host.recentFiles().Load(host.profile());
  main.ShowRecentFiles();
  main.OwnerLabel()->setText(QString::fromStdString(host.profile().Read("Defaults", "Owner")));
  NewModel(model);
  host.LoadColourScheme();

  about.hide();
  about.SetSplash(false);
  host.SetPointer(Pointer::Normal);

  // The file opens after NewModel and the colour scheme, so it replaces the empty model.
  OpenCommandLineFile(host, main, commandLine);

  // The place is the client area, as exit writes it (frmDuPont::Place).
  const WindowPlace place = PlaceMainWindow(host.profile(), MeasureScreens(main));
  // The stored place is in twips; dividing by kTwipsPerPixel gives pixels for setGeometry.
  main.setGeometry(int(place.left / kTwipsPerPixel), int(place.top / kTwipsPerPixel), int(place.width / kTwipsPerPixel),
                   int(place.height / kTwipsPerPixel));
  if (place.maximized) {
    main.showMaximized();
  } else {
    main.show();
  }
  main.FocusRevenue();
  host.RefocusCurrentCell();
}

}  // namespace keldray
