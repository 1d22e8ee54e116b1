/*
 * Starts the help service on the program folder's "help" pages and registers the owner and
 * settings dialogs, which are built on their first request. It connects the Help and Options menu
 * items to the help window, the user's guide, the configured web pages and those dialogs. The
 * text-viewer hook sends program texts to the help window, and the main window's Closed signal
 * hides that window.
 */
#include "ui/help/help_routes.h"

#include <QAction>
#include <QApplication>
#include <utility>

#include "files/places.h"
#include "model/help_topics.h"
#include "services/desktop_open.h"
#include "ui/help/help_viewer.h"
#include "ui/kit/text_viewer.h"
#include "ui/dialogs/owner_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/chart/main_window.h"

namespace keldray {

void CreateHelp(QtHost& host, frmDuPont& main) {
  const QString folder = QString::fromStdString(ProgramFolder());
  auto* help = new HelpService(folder + QStringLiteral("/help"), &main);
  LazyWindows& windows = main.Windows();
  windows.Add<frmOwner>([&host, &main] { return new frmOwner(host, main.OwnerLabel(), &main); });
  windows.Add<frmSettings>([&host, &main] { return new frmSettings(host, main.OwnerLabel(), &main); });

  // A menu item the main window does not return is passed over, so connect never gets a null
  // sender.
  auto on = [&main](const char* name, auto slot) {
    if (QAction* action = main.Action(QString::fromLatin1(name))) {
      QObject::connect(action, &QAction::triggered, &main, slot);
    }
  };
  on("mnuHelpContents", [help, &main] { help->Open(&main, kContentsTopic); });
  on("mnuHelpGlossary", [help, &main] { help->Open(&main, help::kGlossary); });
  on("mnuhelpusersguide", [&host, &main, folder] { OpenUsersGuide(host, folder, &main); });
  // The two addresses are settings, so that a dealer can point them at pages of their own; unset,
  // the installed help stands in for them.
  for (const auto& [item, key] : {std::pair{"mnuHlpWalkThrough", "WalkThroughAddress"},
                                  std::pair{"mnuHelpKeldrayWebsite", "WebSiteAddress"}}) {
    // The setting is read again on each click, so a changed address is used without a restart; key
    // points at a string literal, so capturing it by value is enough.
    on(item, [&host, &main, help, key] {
      OpenWebPage(host, QString::fromStdString(host.profile().Read("Defaults", key)), help->Folder(), &main);
    });
  }
  on("mnuOptionsOwner", [&windows] { windows.Get<frmOwner>().Open(); });
  on("mnuOptionsSettings", [&windows] { windows.Get<frmSettings>().Open(); });
  OfferTextViewer(help, [help, &main](const QString& title, const QString& text) {
    // The text goes beside the active window, so a text asked for from a dialog appears over that
    // dialog and is owned by it; the main window is used only when no window is active.
    help->ShowText(QApplication::activeWindow() ? QApplication::activeWindow() : &main, title, text);
  });
  QObject::connect(&main, &frmDuPont::Closed, help, &HelpService::Close);
}

}  // namespace keldray
