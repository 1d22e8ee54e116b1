#pragma once

// Printing the views as reports, end to end:
//   Print         copies and passes from the printer setup; the ticked reports in order, each pass
//    -> a report  its window made ready: the model name shown, buttons and end boxes hidden, the
//                 target list laid out a page of 15 rows at a time
//    -> PrintView the window painting itself onto one page per copy (ReportPages), turned the way it
//                 fits, with the model's details at its foot; recoloured in the Monochrome scheme
//                 and its pictures greyed for "Mono"
//    -> restore   every change undone before Print returns, also when the printer fails.

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "ui/reports/report_pages.h"

class QPrinter;
class QTimer;
class QWidget;

namespace keldray {

class InsightWindow;
class QtHost;
class frmDuPont;
class frmTarget;

// The reports, in the order they print.
enum Report : int { kDuPontReport, kAccountsReport, kCriticalReport, kTargetingReport, kReportCount };

struct PrintChoice {
  std::array<bool, kReportCount> reports{};
  bool mono = false;
  int copies = 1;        // from the printer setup
  bool collate = false;  // with copies: the whole set that many times, else each page that many times
};

// The windows the reports are pictures of. The others than the main window are reached when their
// report prints, which builds a window not used before.
struct ReportWindows {
  frmDuPont* main = nullptr;
  std::function<QWidget*()> accounts;
  std::function<QWidget*()> critical;
  std::function<frmTarget*()> target;

  // The main window's, whose view windows and Target window must have been added to it.
  static ReportWindows Of(frmDuPont& main);
};

class ReportPrinter : public QObject {
 public:
  // How long the Critical Keldrays buttons stay hidden after its report, in milliseconds.
  static constexpr int kCriticalWait = 20000;

  ReportPrinter(QtHost& host, ReportWindows windows, QObject* parent);

  // Prints the chosen reports. False, with error saying why, when the printer or the file fails;
  // the windows are as before either way.
  bool Print(QPrinter& printer, const PrintChoice& choice, QString* error);
  // Prints a Bridge or Sensitivity window on a page of its own, copies times (InsightPage).
  bool PrintInsight(QPrinter& printer, InsightWindow& window, int copies, QString* error);

  // Set once the Targeting report has printed.
  bool TargetPrinted() const { return targetPrinted_; }
  // Runs while the Critical Keldrays buttons are kept hidden after its report.
  QTimer* CriticalWait() const { return criticalWait_; }

 private:
  // One job on the printer, whose pages draw puts in. False, with error saying why, when the
  // printer or the file fails; nothing then reaches the file.
  bool RunJob(QPrinter& printer, const std::function<bool(ReportPages&)>& draw, QString* error);
  bool PrintReport(ReportPages& pages, Report report, bool mono, int copies);
  bool PrintDuPont(ReportPages& pages, bool mono, int copies);
  bool PrintAccounts(ReportPages& pages, bool mono, int copies);
  bool PrintCritical(ReportPages& pages, bool mono, int copies);
  bool PrintTargeting(ReportPages& pages, bool mono, int copies);
  // The window's client on a page, copies times; the Target window with its rows in the scheme.
  bool PrintView(ReportPages& pages, QWidget* window, QWidget* client, PageTurn turn, bool mono, int copies,
                 PagePlace place = {});
  void ShowCriticalButtons(bool shown);

  QtHost& host_;
  ReportWindows windows_;
  bool targetPrinted_ = false;
  QTimer* criticalWait_ = nullptr;
};

}  // namespace keldray
