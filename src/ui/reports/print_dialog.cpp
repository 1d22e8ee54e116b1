/*
 * Builds and runs the Print dialog: its controls are laid out from a table of names, captions and
 * twip rectangles, and the report boxes are greyed or offered to match the model's target and
 * delta modes whenever the dialog opens or is activated. Setup runs the system print dialog on the
 * dialog's own printer and keeps the copies and collate it was given. PrintChosen and PrintWindow
 * both go through PrintWith, which asks for a PDF name when the printer is a PDF without a file,
 * hands the printing to the report printer and shows its error. CreatePrintDialog registers the
 * dialog to be built on first use and wires the File menu and colour scheme changes to it.
 */
#include "ui/reports/print_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <string_view>
#include <utility>

#include "ui/insight/insight_window.h"
#include "ui/chart/main_window.h"
#include "ui/host/qt_host.h"
#include "ui/kit/colour_schemes.h"
#include "ui/kit/resizer.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"
#include "ui/kit/window_place.h"

namespace keldray {

namespace {

// The dialog's client area, in twips.
constexpr int kWidth = 4365, kHeight = 2775;

// One control's object name, caption and rectangle, the rectangle in twips relative to the
// control's parent.
struct Control {
  const char* name;
  const char* caption;
  int x, y, width, height;
};

constexpr Control kPrinterLabel{"Label2", "Printer:", 90, 105, 2955, 525};
constexpr Control kReportFrame{"frmFE_0", "Select Report", 90, 1080, 2220, 1590};
// In the order the reports print; inside the report frame.
// The first box starts below the frame's caption, which the group box draws inside its top edge.
constexpr Control kReportBoxes[kReportCount] = {{"chkFE_0", "Du Pont", 255, 285, 1695, 300},
                                                {"chkFE_1", "Accounts", 255, 585, 1695, 300},
                                                {"chkFE_2", "Critical Keldray", 255, 885, 1695, 300},
                                                {"chkFE_3", "Targeting", 255, 1185, 1695, 300}};
constexpr Control kColourFrame{"Frame1", "Print in", 2640, 1620, 1590, 1050};
constexpr Control kColourOptions[2] = {{"optFe_0", "Color", 255, 360, 1215, 300},
                                       {"optFe_1", "Mono", 255, 660, 1215, 300}};
constexpr Control kCommands[3] = {{"Command3D1", "&OK", 3060, 105, 1170, 330},
                                  {"Command3D2", "&Cancel", 3060, 585, 1170, 330},
                                  {"Command3D3", "&Setup...", 3060, 1065, 1170, 330}};

// Shown in the printer label whenever the print goes to a PDF, and passed to the file dialog that
// names the PDF.
constexpr const char* kNoPrinter = "Print to PDF";
constexpr std::string_view kTickAReport = "Tick the reports to print under Select Report, then press OK.";

// Gives a widget its object name, its rectangle converted from twips and its tag, and returns it
// so it can be stored as it is created.
template <class Widget>
Widget* Place(Widget* widget, const Control& c, char tag) {
  widget->setObjectName(QString::fromLatin1(c.name));
  widget->setGeometry(TwipsRect(c.x, c.y, c.width, c.height));
  Tag(widget, tag);
  return widget;
}

// Greyed: ticked neither way, and out of reach.
void Grey(QCheckBox* box) {
  box->setTristate(true);
  // A greyed box reads as not ticked in Choice, where only Qt::Checked counts.
  box->setCheckState(Qt::PartiallyChecked);
  box->setEnabled(false);
}

// A box that was greyed comes back clear.
void Offer(QCheckBox* box) {
  // Only a disabled box was greyed, so only then is its partial mark cleared; an enabled box keeps
  // its tick.
  if (!box->isEnabled()) {
    box->setCheckState(Qt::Unchecked);
    box->setTristate(false);
  }
  box->setEnabled(true);
}

// The system dialog as Print Setup uses it: it only sets up, so it says so, and a PDF is proposed
// beside the model under its name rather than as print.pdf in the working folder. The dialog fills
// its boxes as it is shown, so the words go in when the Show event comes.
class SetupWords : public QObject {
 public:
  // Parented to the dialog, so it is destroyed along with the dialog on the stack.
  SetupWords(QPrintDialog& dialog, QString pdf) : QObject(&dialog), dialog_(dialog), pdf_(std::move(pdf)) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Show) {
      dialog_.setWindowTitle(QStringLiteral("Print Setup"));
      if (auto* buttons = dialog_.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("&OK"));
      }
      auto* file = dialog_.findChild<QLineEdit*>(QStringLiteral("filename"));
      // The proposed name goes in only while the printer has no file name, so a file chosen in an
      // earlier setup is left as it is.
      if (file && dialog_.printer()->outputFileName().isEmpty()) file->setText(pdf_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPrintDialog& dialog_;
  QString pdf_;
};

// Runs the system dialog modally on the given printer; true only when it is accepted.
bool RunSystemPrintDialog(QPrinter& printer, QWidget* parent, const QString& proposedPdf) {
  QPrintDialog dialog(&printer, parent);
  new SetupWords(dialog, proposedPdf);
  // Each report is one page: there are no pages or selection to choose. Printing to a file stays.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  // Copies can be collated here; Setup reads the choice back from the printer.
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

frmPrint::frmPrint(QtHost& host, frmDuPont& main)
    // A tool window of the main window: above the program's windows, not above every other program.
    : QDialog(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      host_(host),
      reports_(host, ReportWindows::Of(main), this) {
  setObjectName(QStringLiteral("frmPrint"));
  setWindowTitle(QStringLiteral("Print"));
  setModal(false);
  Tag(this, 'Q');
  setFont(Arial(8.25, true));
  resize(Px(kWidth), Px(kHeight));
  createControls();
  new Resizer(this);
  setFixedSize(size());
  ColourWindow(this, host_.model().ColourScheme);
  CentreForm(this);

  // With no printer installed the printer starts as a PDF writer, so PrintWith asks for a file
  // name.
  pdfOnly_ = QPrinterInfo::availablePrinters().isEmpty();
  if (pdfOnly_) printer_.setOutputFormat(QPrinter::PdfFormat);
  printerDialog = [this](QPrinter& printer) {
    const Model& model = host_.model();
    const QString folder =
        model.ModelFolder.empty() ? QDir::homePath() + QLatin1Char('/') : QString::fromStdString(model.ModelFolder);
    // For a model file Plan.fin this proposes Plan.pdf in the model's folder.
    return RunSystemPrintDialog(printer, this, folder + PdfName(QString()));
  };
  ShowAvailability();
}

void frmPrint::createControls() {
  label2_ = Place(new QLabel(QString::fromLatin1(kPrinterLabel.caption), this), kPrinterLabel, 'Q');
  label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label2_->setWordWrap(true);

  auto* reportFrame = Place(new QGroupBox(QString::fromLatin1(kReportFrame.caption), this), kReportFrame, 'Q');
  for (int r = 0; r < kReportCount; ++r) {
    chkFE_[size_t(r)] =
        Place(new QCheckBox(QString::fromLatin1(kReportBoxes[r].caption), reportFrame), kReportBoxes[r], 'Q');
  }
  // The targeting box starts greyed; ShowAvailability below offers it when the model is in target
  // mode.
  Grey(chkFE_[kTargetingReport]);

  auto* colourFrame = Place(new QGroupBox(QString::fromLatin1(kColourFrame.caption), this), kColourFrame, 'Q');
  for (int i = 0; i < 2; ++i) {
    optFe_[size_t(i)] =
        Place(new QRadioButton(QString::fromLatin1(kColourOptions[i].caption), colourFrame), kColourOptions[i], 'Q');
  }
  optFe_[1]->setChecked(true);

  for (int i = 0; i < 3; ++i) {
    commands_[size_t(i)] = Place(new QPushButton(QString::fromLatin1(kCommands[i].caption), this), kCommands[i], 'B');
    // No button takes Enter just by having focus; only OK is the default.
    commands_[size_t(i)]->setAutoDefault(false);
  }
  commands_[0]->setDefault(true);
  connect(commands_[0], &QPushButton::clicked, this, &frmPrint::PrintChosen);
  // Cancel only hides the dialog, so its ticks are still there when it opens again.
  connect(commands_[1], &QPushButton::clicked, this, &frmPrint::hide);
  connect(commands_[2], &QPushButton::clicked, this, [this] { Setup(); });
}

void frmPrint::Open() {
  show();
  raise();
  ShowAvailability();
  bool ticked = false;
  // Availability has just been set, so a box it greyed does not count as ticked.
  for (const QCheckBox* box : chkFE_) ticked = ticked || box->checkState() == Qt::Checked;
  if (!ticked) chkFE_[kDuPontReport]->setChecked(true);
  if (auto* main = qobject_cast<QWidget*>(parent())) main->show();
  host_.ShowTopScreen();
  // The dialog stays above whichever window the top screen brought up.
  raise();
  activateWindow();
}

bool frmPrint::Setup() {
  const bool accepted = printerDialog && printerDialog(printer_);
  if (accepted) {
    // Only an accepted dialog changes the copies and collate that later prints use.
    copies_ = printer_.copyCount();
    collate_ = printer_.collateCopies();
  }
  // The printer label is refreshed whether or not the dialog was accepted.
  showPrinterName();
  return accepted;
}

void frmPrint::ShowAvailability() {
  const Model& model = host_.model();
  // Targeting can be ticked only in target mode, and in delta mode Critical and Accounts are
  // greyed; a box that is greyed and then offered again comes back unticked.
  if (model.TargetMode) {
    Offer(chkFE_[kTargetingReport]);
  } else {
    Grey(chkFE_[kTargetingReport]);
  }
  for (Report report : {kCriticalReport, kAccountsReport}) {
    if (model.DeltaMode) {
      Grey(chkFE_[report]);
    } else {
      Offer(chkFE_[report]);
    }
  }
  showPrinterName();
}

void frmPrint::showPrinterName() {
  // A printer with no name counts as printing to PDF too.
  const bool toPdf = printer_.outputFormat() == QPrinter::PdfFormat || printer_.printerName().isEmpty();
  label2_->setText(toPdf ? QString::fromLatin1(kNoPrinter) : printer_.printerName());
}

PrintChoice frmPrint::Choice() const {
  PrintChoice choice;
  // Only a full tick selects a report, so greyed boxes are left out.
  for (int r = 0; r < kReportCount; ++r) choice.reports[size_t(r)] = chkFE_[size_t(r)]->checkState() == Qt::Checked;
  choice.mono = optFe_[1]->isChecked();
  choice.copies = copies_;
  choice.collate = collate_;
  return choice;
}

QString frmPrint::PdfName(const QString& what) const {
  const Model& model = host_.model();
  // completeBaseName keeps every dot but the last: Q3.plan.fin gives Q3.plan.
  QString name = model.ModelFileName.empty()
                     ? QStringLiteral("Keldray")
                     : QFileInfo(QString::fromStdString(model.ModelFileName)).completeBaseName();
  // With what set to Bridge, Plan.fin gives Plan Bridge.pdf.
  if (!what.isEmpty()) name += QLatin1Char(' ') + what;
  return name + QStringLiteral(".pdf");
}

bool frmPrint::NamePdf(const QString& what) {
  const auto chosen = host_.ChooseFile(
      {FileDialog::Kind::Save, kNoPrinter, "pdf", "PDF Files(*.pdf)|*.pdf", PdfName(what).toStdString()});
  // A cancelled save dialog leaves the printer's file name as it was.
  if (!chosen) return false;
  printer_.setOutputFileName(QString::fromStdString(*chosen));
  return true;
}

bool frmPrint::PrintWith(const QString& what, const std::function<bool(QString*)>& print) {
  // A PDF named here is for this print only; the next one asks again.
  const bool askName = printer_.outputFormat() == QPrinter::PdfFormat && printer_.outputFileName().isEmpty();
  if (askName && !NamePdf(what)) return false;
  QString error;
  // A failed print is reported, yet PrintWith still returns true, so the caller carries on as
  // after a print.
  if (!print(&error)) {
    host_.ShowMessage({std::string(kTitle), error.toStdString(), MessageIcon::Warning, MessageButtons::Ok});
  }
  if (askName) printer_.setOutputFileName(QString());
  return true;
}

void frmPrint::PrintChosen() {
  const PrintChoice choice = Choice();
  // With no report ticked nothing is printed and the dialog stays open.
  if (std::find(choice.reports.begin(), choice.reports.end(), true) == choice.reports.end()) {
    host_.ShowMessage({std::string(kTitle), std::string(kTickAReport), MessageIcon::Information, MessageButtons::Ok});
    return;
  }
  // The dialog hides after any print, failed or not; it stays up only when the PDF name is
  // cancelled.
  if (PrintWith(QString(), [this](QString* error) { return reports_.Print(printer_, Choice(), error); })) hide();
}

void frmPrint::PrintWindow(InsightWindow& window) {
  // Prints as many copies as the last accepted Setup chose; a cancelled PDF name simply prints
  // nothing.
  PrintWith(window.windowTitle(),
            [this, &window](QString* error) { return reports_.PrintInsight(printer_, window, copies_, error); });
}

bool frmPrint::event(QEvent* event) {
  // Each time the dialog is activated, the boxes follow the model's present modes.
  if (event->type() == QEvent::WindowActivate) ShowAvailability();
  return QDialog::event(event);
}

// The person cannot close the dialog away: it is hidden and the top screen comes back.
void frmPrint::closeEvent(QCloseEvent* event) {
  // A close asked for by the code goes ahead as usual; only a close from the person is turned into
  // a hide.
  if (!event->spontaneous()) return;
  event->ignore();
  hide();
  host_.ShowTopScreen();
}

void CreatePrintDialog(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  windows.Add<frmPrint>([&host, &main] { return new frmPrint(host, main); });
  // The handler already set is kept and called first, so whatever it served still follows a scheme
  // change.
  const auto previous = host.onSchemeChanged;
  host.onSchemeChanged = [previous, &windows](int scheme) {
    if (previous) previous(scheme);
    // A dialog not yet built is skipped; it takes the model's scheme when it is constructed.
    if (frmPrint* dialog = windows.IfBuilt<frmPrint>()) ColourWindow(dialog, scheme);
  };
  QAction* print = main.Action(QStringLiteral("mnuFilePrint"));
  // The desktop's own print key as well as the program's.
  print->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+F12")), QKeySequence::Print});
  QObject::connect(print, &QAction::triggered, &main, [&windows] { windows.Get<frmPrint>().Open(); });
  QObject::connect(main.Action(QStringLiteral("mnuFilePrintSetup")), &QAction::triggered, &main, [&host, &windows] {
    // Setup runs without opening the Print dialog; afterwards the top screen comes back and the
    // current cell gets the focus again.
    windows.Get<frmPrint>().Setup();
    host.ShowTopScreen();
    host.RefocusCurrentCell();
  });
}

}  // namespace keldray
