/*
 * Builds the main window's web and mail services. It registers a factory for the download window
 * with the main window's lazily built windows and creates one Mailer, owned by the main window and
 * capturing its central widget. It then connects four File menu actions, found by object name, to
 * the mailer or the download window. The On-the-Web submenu's two items are re-checked each time
 * it opens, and the screen picture is removed when the main window emits Closed.
 */
#include "ui/web/web_menu.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "files/model_library.h"
#include "ui/kit/greyed_item_tips.h"
#include "ui/web/download_window.h"
#include "ui/web/mail.h"
#include "ui/chart/main_window.h"

namespace keldray {

void CreateWebServices(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  // The factory holds host and main by reference, so both must still exist whenever the download
  // window is first built.
  windows.Add<frmInternet>([&host, &main] { return new frmInternet(host, &main); });
  auto* mailer = new Mailer(host, main.centralWidget(), &main);
  mailer->setObjectName(QStringLiteral("Mailer"));
  // Looks up the action by object name and connects its triggered signal with main as context, so
  // the connection goes when main is destroyed.
  auto on = [&main](const char* name, auto slot) {
    QObject::connect(main.Action(QString::fromLatin1(name)), &QAction::triggered, &main, slot);
  };
  on("mnuFileEmailModel", [&host, mailer] {
    mailer->EmailModel();
    host.RefocusCurrentCell();
  });
  on("mnuFileEmailScreen", [&host, mailer] {
    mailer->EmailScreen();
    host.RefocusCurrentCell();
  });
  on("mnuFileViewReadme", [&windows] { windows.Get<frmInternet>().ShowReadme(); });
  on("mnuFileWebInformation", [&windows] { windows.Get<frmInternet>().ModelDirectoryDownload(); });

  QMenu* web = main.Menu(QStringLiteral("mnuFileOntheWeb"));
  web->setToolTipsVisible(true);
  ShowGreyedItemTips(web, main.statusBar());
  // Checked on every opening rather than once, so settings changed or a read-me downloaded since
  // the last opening show at once.
  QObject::connect(web, &QMenu::aboutToShow, &main, [&host, &main] {
    const Profile& profile = host.profile();
    // A greyed item says why, on hover and on the status line, and where to change that.
    auto explain = [&main](const char* name, bool enabled, const QString& why) {
      QAction* action = main.Action(QString::fromLatin1(name));
      action->setEnabled(enabled);
      // An enabled item gets empty tips, so a reason set while it was greyed does not stay on it.
      action->setToolTip(enabled ? QString() : why);
      action->setStatusTip(enabled ? QString() : why);
    };
    explain("mnuFileWebInformation", !LibraryAddress(profile).empty(),
            QStringLiteral("No model library is set: enter its address under Options > Settings... "
                           "(Model library address)."));
    const std::string folder = DownloadFolder(profile);
    explain("mnuFileViewReadme", !FindReadme(folder).empty(),
            QStringLiteral("No read-me has been downloaded into %1 yet: Web Information Service fetches it.")
                .arg(QString::fromStdString(folder)));
  });
  QObject::connect(&main, &frmDuPont::Closed, mailer, &Mailer::RemovePicture);
}

}  // namespace keldray
