/*
 * Prints the views as reports through ReportPages. Print and PrintInsight both go through RunJob,
 * which sets the printer to one copy, starts the job, runs a drawing callback and then finishes
 * the job or abandons it. Print walks the ticked reports in their enum order once per pass;
 * PrintReport hands each one to its own function, which readies the window with scoped hide and
 * show objects and then calls PrintView to recolour it for mono and draw it once per copy. The
 * scoped objects undo every change when their function returns, on failure as on success. The
 * Critical report alone leaves a change behind: its buttons stay hidden until a single-shot timer
 * shows them again.
 */
#include "ui/reports/report_printer.h"

#include <QDate>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/cell_display.h"
#include "ui/host/cell_box.h"
#include "ui/insight/insight_window.h"
#include "ui/chart/main_window.h"
#include "ui/kit/colour_schemes.h"
#include "ui/kit/colour_table.h"
#include "ui/reports/grey_pictures.h"
#include "ui/reports/insight_page.h"
#include "ui/reports/print_changes.h"
#include "ui/reports/report_pages.h"
#include "ui/targeting/target_window.h"
#include "ui/views/accounts_window.h"
#include "ui/views/critical_window.h"

namespace keldray {

namespace {

// Looks up each push button named prefix_index, in the order given; a name that finds no button
// puts a null pointer in its place, which callers such as ShowCriticalButtons must check.
std::vector<QWidget*> Buttons(QWidget* window, const QString& prefix, std::initializer_list<int> indexes) {
  std::vector<QWidget*> buttons;
  for (int i : indexes) buttons.push_back(window->findChild<QPushButton*>(QStringLiteral("%1_%2").arg(prefix).arg(i)));
  return buttons;
}

// The model's title, its file, its period and the day it was printed, for the foot of each page.
DocumentDetails Details(const Model& model) {
  // The footer leaves the file name out when it is empty, and joins the parts with a spaced middle
  // dot; the document title is the model title alone.
  QStringList footer{QString::fromStdString(model.ModelTitle)};
  if (!model.ModelFileName.empty()) footer << QString::fromStdString(model.ModelFileName);
  footer << QString::fromStdString(PeriodDisplayFor(model.cells).caption)
         << QStringLiteral("printed %1").arg(QDate::currentDate().toString(Qt::ISODate));
  return {QString::fromStdString(model.ModelTitle), footer.join(QStringLiteral("  \u00b7  "))};
}

// The controls inside content that the panel clip, which shows part of content, cuts to less than
// half their height: the page shows the rows the panel shows, and not a sliver of the next one.
std::vector<QWidget*> CutByClip(const QWidget* clip, const QWidget* content) {
  std::vector<QWidget*> cut;
  for (QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Maps the control into the clip's coordinates so that its intersection with the clip's own
    // rect is the part the panel shows.
    const QRect inClip(control->mapTo(clip, QPoint()), control->size());
    // For a control 20 pixels high, 9 pixels inside the clip gives 18 < 20, so it is cut; 10
    // pixels gives 20, so it is kept. A control wholly outside has an empty intersection of height
    // 0 and is always cut.
    if (2 * (inClip & clip->rect()).height() < inClip.height()) cut.push_back(control);
  }
  return cut;
}

}  // namespace

// The accessors hold a reference to the main window's LazyWindows, so they must not be called once
// that is gone; a window is only fetched when its accessor is called.
ReportWindows ReportWindows::Of(frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  return {&main, [&windows] { return &windows.Get<frmAccounts>(); }, [&windows] { return &windows.Get<frmCritical>(); },
          [&windows] { return &windows.Get<frmTarget>(); }};
}

ReportPrinter::ReportPrinter(QtHost& host, ReportWindows windows, QObject* parent)
    : QObject(parent), host_(host), windows_(windows), criticalWait_(new QTimer(this)) {
  criticalWait_->setObjectName(QStringLiteral("tmrCriticalWait"));
  criticalWait_->setSingleShot(true);
  criticalWait_->setInterval(kCriticalWait);
  // When the wait runs out the buttons come back; ShowCriticalButtons(true) also stops the timer
  // if it is still running.
  connect(criticalWait_, &QTimer::timeout, this, [this] { ShowCriticalButtons(true); });
}

bool ReportPrinter::Print(QPrinter& printer, const PrintChoice& choice, QString* error) {
  // Nothing ticked that can print: no job, not even a blank page.
  bool any = false;
  for (int report = 0; report < kReportCount; ++report) {
    // The Targeting report only counts when the model is in target mode, matching the check in
    // PrintTargeting.
    any = any || (choice.reports[size_t(report)] && (report != kTargetingReport || host_.model().TargetMode));
  }
  // Returns before any job is started, so error is left untouched.
  if (!any) return true;
  int copiesOfEachPage = 1, passes = 1;
  // With 3 copies collated there are 3 passes of 1 copy each (DuPont, Accounts, DuPont, Accounts,
  // ...); uncollated there is one pass with each page 3 times in a row (DuPont ×3, Accounts ×3). A
  // count of 1 or less leaves both at 1.
  if (choice.copies >= 2) (choice.collate ? passes : copiesOfEachPage) = choice.copies;
  return RunJob(
      printer,
      [&](ReportPages& pages) {
        for (int pass = 0; pass < passes; ++pass) {
          for (int report = 0; report < kReportCount; ++report) {
            // The first report that fails stops the whole job; RunJob then abandons it.
            if (choice.reports[size_t(report)] && !PrintReport(pages, Report(report), choice.mono, copiesOfEachPage)) {
              return false;
            }
          }
        }
        return true;
      },
      error);
}

bool ReportPrinter::PrintInsight(QPrinter& printer, InsightWindow& window, int copies, QString* error) {
  return RunJob(
      printer,
      [&window, copies](ReportPages& pages) {
        // The page is built once and painted again for each copy, each on a page of its own.
        const InsightPage page(window);
        for (int copy = 0; copy < copies; ++copy) {
          if (!pages.Draw(page.Size(), [&page](QPainter& painter) { page.Paint(painter); }, PageTurn::BestFit)) {
            return false;
          }
        }
        return true;
      },
      error);
}

bool ReportPrinter::RunJob(QPrinter& printer, const std::function<bool(ReportPages&)>& draw, QString* error) {
  // The copies are printed here, page by page: the printer itself is to make one of each.
  const int printerCopies = printer.copyCount();
  printer.setCopyCount(1);
  OnExit restoreCopies([&printer, printerCopies] { printer.setCopyCount(printerCopies); });

  ReportPages pages(printer, Details(host_.model()));
  // Short-circuits: draw never runs if Begin fails, and Finish never runs if draw fails.
  const bool printed = pages.Begin() && draw(pages) && pages.Finish();
  if (!printed) {
    // Abandoning on any failure keeps a half-drawn PDF from replacing the existing file; the error
    // is only passed on when the caller asked for it.
    pages.Abandon();
    if (error) *error = pages.Error();
  }
  return printed;
}

bool ReportPrinter::PrintReport(ReportPages& pages, Report report, bool mono, int copies) {
  switch (report) {
    case kDuPontReport:
      return PrintDuPont(pages, mono, copies);
    case kAccountsReport:
      return PrintAccounts(pages, mono, copies);
    case kCriticalReport:
      return PrintCritical(pages, mono, copies);
    case kTargetingReport:
      return PrintTargeting(pages, mono, copies);
    // Not a real report; it falls through and counts as printed.
    case kReportCount:
      break;
  }
  return true;
}

// The chart with the model's name under the owner's, without the two end boxes.
bool ReportPrinter::PrintDuPont(ReportPages& pages, bool mono, int copies) {
  frmDuPont* main = windows_.main;
  // Both scoped objects put the boxes and the label back when the function returns, after
  // PrintView has finished.
  HiddenForPrint ends({main->Box(17), main->Box(18)});
  ShownForPrint name({main->findChild<QLabel*>(QStringLiteral("lblModelName"))}, true);
  // Only the central widget is drawn, so the page shows the chart without the window's frame and
  // bars.
  return PrintView(pages, main, main->centralWidget(), PageTurn::Landscape, mono, copies);
}

bool ReportPrinter::PrintAccounts(ReportPages& pages, bool mono, int copies) {
  QWidget* accounts = windows_.accounts ? windows_.accounts() : nullptr;
  // A missing accessor, or one that gives no window, skips the report and still counts as success.
  if (!accounts) return true;
  HiddenForPrint buttons(Buttons(accounts, QStringLiteral("cmdFB"), {0, 1, 2}));
  ShownForPrint name({accounts->findChild<QLabel*>(QStringLiteral("lblModelName"))}, true);
  return PrintView(pages, accounts, accounts, PageTurn::BestFit, mono, copies);
}

// The report's buttons stay away a while after it has printed; the program goes on meanwhile.
bool ReportPrinter::PrintCritical(ReportPages& pages, bool mono, int copies) {
  QWidget* critical = windows_.critical ? windows_.critical() : nullptr;
  if (!critical) return true;
  // Hidden before drawing so that the page leaves the buttons out; a second pass hides them again
  // and restarts the timer.
  ShowCriticalButtons(false);
  const bool printed = PrintView(pages, critical, critical, PageTurn::BestFit, mono, copies);
  if (printed) {
    criticalWait_->start();
  } else {
    // On failure nothing waits: the buttons come back at once.
    ShowCriticalButtons(true);
  }
  return printed;
}

void ReportPrinter::ShowCriticalButtons(bool shown) {
  // Stopping the timer first keeps a pending timeout from firing after the buttons are already
  // shown.
  if (shown) criticalWait_->stop();
  if (!windows_.critical) return;
  for (QWidget* button : Buttons(windows_.critical(), QStringLiteral("cmdFC"), {1, 2})) {
    // Buttons that are not found come back as null and are skipped.
    if (button) button->setVisible(shown);
  }
}

// The target list a page of at most 15 rows at a time, then the window as it was.
bool ReportPrinter::PrintTargeting(ReportPages& pages, bool mono, int copies) {
  if (!windows_.target || !host_.model().TargetMode) return true;
  frmTarget* target = windows_.target();
  // Set before any page is drawn, so it stays set even when the printing fails.
  targetPrinted_ = true;
  HiddenForPrint buttons(Buttons(target, QStringLiteral("btnFD"), {0, 1, 2}));
  // PageTargetList(-1) puts back the window height, panel height, scroll position and scroll bar
  // that paging changed.
  OnExit restoreList([target] { target->PageTargetList(-1); });
  const int rows = host_.model().Target.count;
  // Pages are rounded up, with at least one: 32 rows at 15 a page give (32 + 14) / 15 = 3; 0 rows
  // still give 1.
  PagePlace place{1, std::max(1, (rows + frmTarget::kPageRows - 1) / frmTarget::kPageRows)};
  auto* list = target->findChild<QWidget*>(QStringLiteral("pnlWindow"));
  auto* detail = target->findChild<QWidget*>(QStringLiteral("pnlDetail"));
  int start = 0;
  // A do-while, so an empty list still prints one page. PageTargetList lays out the rows from
  // start and returns the first row of the next page, or -1 after the last.
  do {
    start = target->PageTargetList(start);
    // Scoped to one iteration, so the controls are painted again before the next page's layout.
    const UnpaintedForPrint nextRows(list && detail ? CutByClip(list, detail) : std::vector<QWidget*>());
    // Each copy of this page carries the same page number.
    if (!PrintView(pages, target, target, PageTurn::Landscape, mono, copies, place)) return false;
    ++place.number;
  } while (start != -1);
  return true;
}

bool ReportPrinter::PrintView(ReportPages& pages, QWidget* window, QWidget* client, PageTurn turn, bool mono,
                              int copies, PagePlace place) {
  Model& model = host_.model();
  auto* target = qobject_cast<frmTarget*>(window);
  const bool wasVisible = window->isVisible();
  if (mono) {
    // Only the printed window changes colour, and the person does not see it happen.
    window->hide();
    // The window is hidden first, so the person does not see the recolouring.
    ColourWindow(window, kMonochrome);
    if (target) {
      const int scheme = model.ColourScheme;
      // ShowTargetRows colours the Still to Go boxes from model.ColourScheme, so the scheme is
      // switched to Monochrome only around that call and put back at once.
      model.ColourScheme = kMonochrome;
      target->ShowTargetRows();
      model.ColourScheme = scheme;
      // Hidden again after the rows are redrawn.
      window->hide();
    }
  }
  // Runs on every return, the failing one too; it puts back the scheme's colours, the window's
  // visibility and, for the Target window, the rows' colours.
  OnExit restoreColours([&] {
    if (!mono) return;
    ColourWindow(window, model.ColourScheme);
    window->setVisible(wasVisible);
    if (target) target->ShowTargetRows();
  });
  std::optional<GreyPictures> grey;
  // Declared after restoreColours, so it is destroyed first and the pictures are restored before
  // the colours.
  if (mono) grey.emplace(window);
  for (int copy = 0; copy < copies; ++copy) {
    if (!pages.Draw(client, turn, place)) return false;
  }
  return true;
}

}  // namespace keldray
