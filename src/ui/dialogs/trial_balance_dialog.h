#pragma once

// frmTrialBalance: File > Import > "&Trial Balance...", the review of a trial balance's accounts
// before the model is built. One row an account: code, name, amount, the proposed field (a
// drop-down of the advisor's candidates, then every field), the confidence and a mark; the rows
// that need a person, and those in no field, come first. Beside them each field's running total,
// the debit and credit totals and their difference, and what the build will derive. Build takes
// the fields as they stand.
//
// A table that grows with the chart of accounts is laid out by Qt's layouts, not in twips: it is
// the one window of the program whose size follows its contents.

#include <QDialog>
#include <vector>

#include "files/trial_balance_build.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace keldray {

class CellTable;

// An amount as the trial balance windows show it: "1,234.56", "-90,000.00".
QString LedgerAmount(double value);

class frmTrialBalance : public QDialog {
  Q_OBJECT

 public:
  frmTrialBalance(const TrialBalance& tb, std::vector<MappedAccount> accounts, const CellTable& cells,
                  QWidget* parent = nullptr);

  // The accounts with the fields as the person left them; a field changed by hand is confirmed.
  const std::vector<MappedAccount>& Accounts() const { return accounts_; }

  // The drop-down of the account in table row `row` (the table's order, not the file's).
  QComboBox* FieldBox(int row) const;
  int AccountOfRow(int row) const { return order_[static_cast<std::size_t>(row)]; }

  static constexpr const char* kMarkReview = "?";
  static constexpr const char* kMarkNoField = "-";
  static constexpr const char* kMarkConfirmed = "=";

 private:
  void FillAccounts();
  void FieldChosen(int row, int comboIndex);
  void ShowTotals();

  const TrialBalance& tb_;
  std::vector<MappedAccount> accounts_;
  const CellTable& cells_;
  std::vector<int> order_;  // table row -> account
  QTableWidget* table_ = nullptr;
  QTableWidget* fieldTotals_ = nullptr;
  QLabel* balance_ = nullptr;
  QLabel* derived_ = nullptr;
  QLabel* review_ = nullptr;
};

}  // namespace keldray
