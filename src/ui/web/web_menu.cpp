#include "ui/web/web_menu.h"

#include <QAction>
#include <QMenu>

#include "files/model_library.h"
#include "ui/web/download_window.h"
#include "ui/web/mail.h"
#include "ui/chart/main_window.h"

namespace keldray {

void CreateWebServices(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  windows.Add<frmInternet>([&host, &main] { return new frmInternet(host, &main); });
  auto* mailer = new Mailer(host, main.centralWidget(), &main);
  mailer->setObjectName(QStringLiteral("Mailer"));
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

  QObject::connect(main.Menu(QStringLiteral("mnuFileOntheWeb")), &QMenu::aboutToShow, &main, [&host, &main] {
    const Profile& profile = host.profile();
    main.Action(QStringLiteral("mnuFileWebInformation"))->setEnabled(!LibraryAddress(profile).empty());
    main.Action(QStringLiteral("mnuFileViewReadme"))->setEnabled(!FindReadme(DownloadFolder(profile)).empty());
  });
  QObject::connect(&main, &frmDuPont::Closed, mailer, &Mailer::RemovePicture);
}

}  // namespace keldray
