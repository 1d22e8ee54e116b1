#pragma once

// frmPrint: which of the four reports to print, in colour or monochrome, and the printer's setup
// (copies and collate). Created once, then shown and hidden; it keeps its ticks between uses and
// stays above the program's other windows while it is up. Without an installed printer it prints to a PDF
// file named when "&OK" is pressed.

#include <QDialog>
#include <QPrinter>
#include <array>
#include <functional>

#include "ui/reports/report_printer.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace keldray {

class InsightWindow;
class QtHost;
class frmDuPont;

class frmPrint : public QDialog {
  Q_OBJECT

 public:
  frmPrint(QtHost& host, frmDuPont& main);

  // "&Print...": the dialog, the main window, then the top screen. Du Pont is ticked when nothing is.
  void Open();
  // The printer dialog ("&Setup..." and "P&rint Setup..."). False when the person cancels it.
  bool Setup();
  // "&OK": prints the ticked reports, then hides the dialog; with none ticked, says what to do.
  void PrintChosen();
  // A Bridge or Sensitivity window's "&Print": the window on the printer set up here, as many
  // copies as set up, without the dialog.
  void PrintWindow(InsightWindow& window);
  // Which reports can be ticked in the present modes, and the printer's name.
  void ShowAvailability();

  PrintChoice Choice() const;
  QPrinter& Printer() { return printer_; }
  ReportPrinter& Reports() { return reports_; }
  // The system's printer dialog, run modally on the printer; tests answer it from a script.
  std::function<bool(QPrinter&)> printerDialog;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createControls();
  void showPrinterName();
  // For a PDF without a file: asks for one, offering the model's name followed by what is printed
  // (if anything is named). False when the person cancels.
  bool NamePdf(const QString& what);
  // The model's name, or "Keldray" for a model without a file, then what is printed, then ".pdf".
  QString PdfName(const QString& what) const;
  // Runs print on the printer, naming a PDF first where that is the printer, and shows why a print
  // failed. False when the person would not name the PDF.
  bool PrintWith(const QString& what, const std::function<bool(QString*)>& print);

  QtHost& host_;
  QPrinter printer_{QPrinter::HighResolution};
  ReportPrinter reports_;
  bool pdfOnly_ = false;  // no printer is installed
  int copies_ = 1;
  bool collate_ = false;
  QLabel* label2_ = nullptr;
  std::array<QCheckBox*, kReportCount> chkFE_{};
  std::array<QRadioButton*, 2> optFe_{};
  std::array<QPushButton*, 3> commands_{};
};

// Adds the Print dialog to the main window's windows built on first use, and wires the File menu's
// "&Print..." and "P&rint Setup..." with their keys.
void CreatePrintDialog(QtHost& host, frmDuPont& main);

}  // namespace keldray
