#pragma once

// frmTrialBalanceColumns: asked during File > Import > "&Trial Balance..." when the file's columns
// were not found by their names. It shows the first rows of the sheet under their column letters,
// says what could not be found, and lets the person say which row holds the headings and which
// column is the account's name, code, type, debit, credit, balance and opening balance, each by a
// drop-down of the columns (letter and heading) or "(none)". Below, what the choice reads: how many
// accounts and their totals, or why it reads none. OK takes the accounts read; it is enabled only
// when the choice names the accounts and their amounts and reads at least one account.
//
// Laid out by Qt's layouts, like the review window it leads to: the preview's width follows the
// file's columns.

#include <QDialog>
#include <vector>

#include "files/trial_balance.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace keldray {

class frmTrialBalanceColumns : public QDialog {
  Q_OBJECT

 public:
  // What a column can hold; the order of the drop-downs.
  enum Role { kName, kCode, kType, kDebit, kCredit, kBalance, kOpening, kRoles };

  // book: the workbook read; it must outlive the dialog.
  explicit frmTrialBalanceColumns(const Workbook& book, QWidget* parent = nullptr);

  // The columns as chosen, and the accounts they read (empty until the choice reads any).
  TrialBalanceColumns Columns() const;
  const TrialBalance& Balance() const { return balance_; }

  QComboBox* RoleBox(Role role) const { return roles_[role]; }
  QSpinBox* HeaderRowBox() const { return headerRow_; }
  QComboBox* SheetBox() const { return sheetBox_; }
  QTableWidget* Preview() const { return preview_; }

  // The text of a column's entry in the drop-downs: its letter, then its heading if it has one.
  static QString ColumnText(const Sheet& sheet, std::uint32_t headerRow, int column);

 private:
  const Sheet& CurrentSheet() const;
  void ShowSheet();
  void ShowHeadings(const TrialBalanceColumns& chosen);
  void ReadChoice();

  const Workbook& book_;
  std::vector<int> sheets_;  // the sheet box's entries -> the workbook's sheets that hold something
  int columns_ = 0;          // the columns offered: those the preview shows
  TrialBalance balance_;
  QComboBox* sheetBox_ = nullptr;
  QLabel* missing_ = nullptr;
  QTableWidget* preview_ = nullptr;
  QSpinBox* headerRow_ = nullptr;
  QComboBox* roles_[kRoles] = {};
  QLabel* reads_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace keldray
