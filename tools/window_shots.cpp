// keldray_window_shots OUT_FOLDER: a picture of every window of the program with the demo model, at
// its design size and at 1.5 times that size, in each colour scheme. Run offscreen by
// tools/window-shots; every message is answered OK without being shown.
//
// keldray_window_shots --guide OUT_FOLDER: the same pictures once each, at the design size in the
// demo model's own colours, named for their window (frmTarget.png): the build makes them for the
// help pages and the user's guide, so that they always show the windows as built.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "files/model_document.h"
#include "files/places.h"
#include "model/help_topics.h"
#include "ui/help/about_window.h"
#include "ui/web/download_window.h"
#include "ui/help/help_viewer.h"
#include "ui/dialogs/owner_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/advisor/advisor_window.h"
#include "ui/dialogs/description_dialog.h"
#include "ui/dialogs/file_select_dialog.h"
#include "ui/dialogs/trial_balance_dialog.h"
#include "advisor/account_mapping.h"
#include "files/trial_balance.h"
#include "ui/insight/bridge_window.h"
#include "ui/insight/sensitivity_window.h"
#include "ui/chart/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/host/qt_host.h"
#include "ui/reports/print_dialog.h"
#include "ui/targeting/target_window.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"
#include "ui/views/funding_window.h"
#include "ui/views/time_period_window.h"

namespace {

class QuietHost : public keldray::QtHost {
 protected:
  keldray::Answer AskPerson(const keldray::Message& message) override {
    std::fprintf(stderr, "message: %s\n", message.text.c_str());
    return keldray::Answer::Ok;
  }
};

// The guide's pictures: one of each window, named for it alone.
bool gGuide = false;

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Shows the window at scale times its design size (a window of fixed size stays as it is) and saves
// its picture with its frame's contents.
void Shoot(QWidget* window, const QString& folder, const QString& name, int scheme, double scale) {
  const QSize design = window->property("designSize").toSize();
  if (!design.isValid()) window->setProperty("designSize", window->size());
  const QSize size = window->property("designSize").toSize();
  window->show();
  if (window->minimumSize() != window->maximumSize()) window->resize(size * scale);
  Settle();
  const QString file =
      gGuide ? QStringLiteral("%1/%2.png").arg(folder, name)
             : QStringLiteral("%1/%2-scheme%3-%4.png").arg(folder, name).arg(scheme).arg(scale == 1 ? "1x" : "1.5x");
  if (window->grab().save(file)) std::printf("%s\n", qPrintable(file));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  gGuide = argc == 3 && QByteArray(argv[1]) == "--guide";
  if (argc != 2 && !gGuide) {
    std::fputs("usage: keldray_window_shots [--guide] OUT_FOLDER\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[argc - 1]);
  QDir().mkpath(folder);

  QuietHost host;
  keldray::frmDuPont main(host);
  keldray::frmAbout about(host, &main);
  keldray::CreateProgramWindows(host, main);
  keldray::LazyWindows& windows = main.Windows();
  keldray::Model& model = host.model();
  if (!keldray::OpenModel(model, keldray::ProgramFolder() + "/DEMO1.FIN")) return 1;
  model.ModelChanged = false;
  const std::vector<int> schemes = gGuide ? std::vector<int>{model.ColourScheme} : std::vector<int>{0, 1, 2};
  const std::vector<double> scales = gGuide ? std::vector<double>{1.0} : std::vector<double>{1.0, 1.5};
  main.show();
  main.Views().ToggleView(keldray::kViewDuPont);  // every group in sight
  Settle();

  for (int scheme : schemes) {
    host.SetScheme(scheme);
    for (double scale : scales) {
      Shoot(&main, folder, "main", scheme, scale);
      // Funding and Time Period are modal: shown for the picture only.
      for (QWidget* view : std::initializer_list<QWidget*>{
               &windows.Get<keldray::frmAccounts>(), &windows.Get<keldray::frmCritical>(),
               &windows.Get<keldray::frmFunding>(), &windows.Get<keldray::frmTimePeriod>()}) {
        Shoot(view, folder, view->objectName(), scheme, scale);
        view->hide();
      }
      Shoot(&about, folder, "frmAbout", scheme, scale);
      about.hide();
      for (QWidget* dialog : std::initializer_list<QWidget*>{&windows.Get<keldray::frmDescrip>(),
                                                             &windows.Get<keldray::frmFileSelect>()}) {
        Shoot(dialog, folder, dialog->objectName(), scheme, scale);
        dialog->hide();
      }
    }
  }
  // The windows of printing, help, the library, the owner and the settings, and the two insight
  // windows over an entry, so that the bridge has a model in memory to start from.
  keldray::frmPrint& print = windows.Get<keldray::frmPrint>();
  keldray::frmHelp help(QString::fromStdString(keldray::ProgramFolder()) + QStringLiteral("/help"), &main);
  help.ShowTopic(keldray::CellHelpTopic(keldray::kRevenue));
  keldray::frmInternet& download = windows.Get<keldray::frmInternet>();
  keldray::frmOwner& owner = windows.Get<keldray::frmOwner>();
  keldray::frmSettings& settings = windows.Get<keldray::frmSettings>();
  model.EnterValue(keldray::kRevenue, model.cells[keldray::kRevenue].Value * 1.1);
  keldray::frmBridge& bridge = windows.Get<keldray::frmBridge>();
  keldray::frmSensitivity& sensitivity = windows.Get<keldray::frmSensitivity>();
  for (int scheme : schemes) {
    host.SetScheme(scheme);
    for (double scale : scales) {
      for (QWidget* window : std::initializer_list<QWidget*>{&print, &help, &download, &owner, &settings, &bridge,
                                                             &sensitivity}) {
        Shoot(window, folder, window->objectName(), scheme, scale);
        window->hide();
      }
    }
  }
  model.SwapWithSaved(false);

  // The review of the bakery's trial balance, the help's worked example, as it opens.
  const keldray::TrialBalanceRead tb =
      keldray::ReadTrialBalanceFile(keldray::ProgramFolder() + "/import/harbour-lane-bakery-tb.csv");
  if (tb.ok()) {
    keldray::DataEntryAdvisor vocabulary;
    vocabulary.ReadAdvisorSections(host.profile(), model.cells, host);
    keldray::frmTrialBalance review(
        tb.balance, keldray::MapTrialBalance(tb.balance, keldray::AccountMapper(vocabulary, model.cells)),
        model.cells, &main);
    for (int scheme : schemes) {
      host.SetScheme(scheme);
      for (double scale : scales) Shoot(&review, folder, review.objectName(), scheme, scale);
    }
  }

  // A new model starts in Data Entry Mode, with its button in the chart.
  model.EnterDataEntryMode();
  // In the mode the advisor finds the box an account belongs in.
  keldray::frmHelpDataEntry& advisor = windows.Get<keldray::frmHelpDataEntry>();
  for (int scheme : schemes) {
    host.SetScheme(scheme);
    for (double scale : scales) {
      Shoot(&main, folder, "main-dataentry", scheme, scale);
      advisor.Open();
      advisor.KeyWord()->setText(QStringLiteral("trade debtors"));
      Shoot(&advisor, folder, advisor.objectName(), scheme, scale);
      // Words that name a calculated figure get a note under the list.
      advisor.KeyWord()->setText(QStringLiteral("EBIT"));
      Shoot(&advisor, folder, advisor.objectName() + QStringLiteral("-note"), scheme, scale);
      advisor.hide();
    }
  }
  model.LeaveDataEntryMode(false);
  // The Target window lists the candidates for a target typed into a calculated box.
  model.EnterValue(keldray::kEarningsBeforeInterestTax, model.cells[keldray::kEarningsBeforeInterestTax].Value * 1.2);
  Settle();
  for (int scheme : schemes) {
    host.SetScheme(scheme);
    for (double scale : scales) Shoot(&windows.Get<keldray::frmTarget>(), folder, "frmTarget", scheme, scale);
  }
  return 0;
}
