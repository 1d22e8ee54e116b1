/*
 * Shows each account of a trial balance with its proposed field and lets the person change that
 * field before the model is built. FillAccounts sorts the rows by need (order_ maps each table row
 * to an index in accounts_) and gives each row a field drop-down. A change in a drop-down runs
 * FieldChosen, which writes the new field into accounts_, marks the account confirmed and runs
 * ShowTotals again. ShowTotals lists a total for each field in use and the overall debit and
 * credit totals, and runs the build on a scratch model to list what it would derive. tb_ and
 * cells_ are held by reference; accounts_ is the dialog's own copy, returned by Accounts().
 */
#include "ui/dialogs/trial_balance_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "insight/quiet_host.h"
#include "model/help_topics.h"
#include "model/model.h"

namespace keldray {

namespace {

// Column indexes of table_; the header labels set in the constructor must follow this order, and
// kColumns is their count.
enum Column { kCode, kName, kAmount, kField, kConfidence, kMark, kColumns };

// A cell of -1 means the account is in no field and shows kNoFieldText, which is passed as a
// pointer and a length.
QString FieldName(const CellTable& cells, int cell) {
  return cell < 0 ? QString::fromUtf8(kNoFieldText.data(), int(kNoFieldText.size()))
                  : QString::fromUtf8(std::string(cells[cell].TrimmedName()).c_str());
}

// The Field column holds a cell widget and no item, so it returns null here and is left unshaded.
void Shade(QTableWidget* table, int row, const QBrush& brush) {
  for (int column = 0; column < kColumns; ++column) {
    if (QTableWidgetItem* item = table->item(row, column)) item->setBackground(brush);
  }
}

// Rows that need a person first, then those in no field, then the file's order.
int Rank(const MappedAccount& a) { return a.NeedsReview() ? 0 : a.cell < 0 ? 1 : 2; }

}  // namespace

// The English locale gives comma group separators and a point for decimals, with two places fixed:
// 1234.5 becomes "1,234.50".
QString LedgerAmount(double value) { return QLocale(QLocale::English).toString(value, 'f', 2); }

// accounts is taken by value and moved in, so the dialog's edits never reach the caller's vector.
frmTrialBalance::frmTrialBalance(const TrialBalance& tb, std::vector<MappedAccount> accounts, const CellTable& cells,
                                 QWidget* parent)
    : QDialog(parent), tb_(tb), accounts_(std::move(accounts)), cells_(cells) {
  setObjectName("frmTrialBalance");
  setWindowTitle("Keldray Trial Balance Import");
  setProperty("helpTopic", help::kTrialBalance);  // F1

  review_ = new QLabel(this);
  review_->setObjectName("lblReview");
  review_->setWordWrap(true);
  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName("grdAccounts");
  table_->setHorizontalHeaderLabels({"Code", "Account", "Amount (Dr +)", "Field", "Confidence", ""});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  fieldTotals_ = new QTableWidget(0, 2, this);
  fieldTotals_->setObjectName("grdFieldTotals");
  fieldTotals_->setHorizontalHeaderLabels({"Field", "Total"});
  fieldTotals_->verticalHeader()->hide();
  fieldTotals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fieldTotals_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  balance_ = new QLabel(this);
  balance_->setObjectName("lblBalance");
  derived_ = new QLabel(this);
  derived_->setObjectName("lblDerived");
  derived_->setWordWrap(true);

  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel("Each field's total:", this));
  side->addWidget(fieldTotals_, 1);
  side->addWidget(balance_);
  side->addWidget(derived_);
  auto* body = new QHBoxLayout;
  body->addWidget(table_, 3);
  body->addLayout(side, 2);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* build = buttons->addButton("&Build", QDialogButtonBox::AcceptRole);
  build->setObjectName("cmdBuild");
  build->setDefault(true);
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("cmdCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(review_);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);

  FillAccounts();
  ShowTotals();
  resize(1100, 640);
}

QComboBox* frmTrialBalance::FieldBox(int row) const { return qobject_cast<QComboBox*>(table_->cellWidget(row, kField)); }

void frmTrialBalance::FillAccounts() {
  // Starts as 0, 1, 2, ... and is stable-sorted by Rank, so accounts of equal rank keep the file's
  // order. For example, ranks 2, 0, 1, 0 give the order 1, 3, 2, 0.
  order_.resize(accounts_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = int(i);
  std::stable_sort(order_.begin(), order_.end(),
                   [this](int a, int b) { return Rank(accounts_[std::size_t(a)]) < Rank(accounts_[std::size_t(b)]); });
  table_->setRowCount(int(order_.size()));
  int unsure = 0, none = 0;
  for (int row = 0; row < int(order_.size()); ++row) {
    const MappedAccount& a = accounts_[std::size_t(order_[std::size_t(row)])];
    // Each bool adds 0 or 1; these counts feed the summary text.
    unsure += a.NeedsReview();
    none += a.cell < 0;
    auto item = [this, row](int column, const QString& text) {
      auto* cell = new QTableWidgetItem(text);
      table_->setItem(row, column, cell);
      return cell;
    };
    item(kCode, QString::fromStdString(a.account.code));
    item(kName, QString::fromStdString(a.account.name));
    item(kAmount, LedgerAmount(a.account.amount))->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An unconfirmed account shows its confidence with two decimals, so 0.8 shows as "0.80".
    item(kConfidence, a.confirmed ? "confirmed" : QString::number(a.proposal.confidence, 'f', 2));
    // The mark's precedence runs confirmed, then needs review, then no field.
    const char* mark = a.confirmed ? kMarkConfirmed : a.NeedsReview() ? kMarkReview : a.cell < 0 ? kMarkNoField : "";
    QTableWidgetItem* marked = item(kMark, mark);
    if (a.NeedsReview() || a.cell < 0) {
      // Yellow for review and grey for no field; an account that is both gets yellow.
      const QColor shade = a.NeedsReview() ? QColor(255, 236, 160) : QColor(225, 225, 225);
      Shade(table_, row, shade);
      marked->setToolTip(a.NeedsReview() ? "Not sure: check the field" : "In no field: left out of the model");
    }

    auto* box = new QComboBox(table_);
    box->setObjectName(QString("cboField_%1").arg(row));
    // The advisor's candidates come first, then a separator, then every field, then "no field".
    // findData returns the first match, so the current field is selected in the candidates when it
    // is one of them. A field found in none of the entries gives index -1 and a blank box.
    for (const int cell : a.proposal.candidates) box->addItem(FieldName(cells_, cell), cell);
    if (!a.proposal.candidates.empty()) box->insertSeparator(box->count());
    for (const int cell : AccountFields()) box->addItem(FieldName(cells_, cell), cell);
    box->addItem(FieldName(cells_, -1), -1);
    // The index is set before the connection is made, so the initial selection neither confirms
    // the account nor runs FieldChosen.
    box->setCurrentIndex(box->findData(a.cell));
    // Captures the table row, not the account; FieldChosen maps the row to the account through
    // order_.
    connect(box, &QComboBox::currentIndexChanged, this, [this, row](int index) { FieldChosen(row, index); });
    table_->setCellWidget(row, kField, box);
  }
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
  // Counts are taken over every row, so an account that needs review and is in no field counts in
  // both.
  review_->setText(QString("%1 accounts. %2 need a look (marked %3, first), %4 are in no field (marked %5). "
                           "Change any field that is wrong, then press Build.")
                       .arg(accounts_.size())
                       .arg(unsure)
                       .arg(kMarkReview)
                       .arg(none)
                       .arg(kMarkNoField));
}

void frmTrialBalance::FieldChosen(int row, int comboIndex) {
  // The table row is translated to the account index through order_, because the rows are sorted.
  MappedAccount& a = accounts_[std::size_t(order_[std::size_t(row)])];
  a.cell = FieldBox(row)->itemData(comboIndex).toInt();
  // Any field picked by hand confirms the account, and the confirmation shows in both the mark and
  // the confidence columns.
  a.confirmed = true;
  table_->item(row, kMark)->setText(kMarkConfirmed);
  table_->item(row, kConfidence)->setText("confirmed");
  // A default brush clears the row's review or no-field shading.
  Shade(table_, row, QBrush());
  ShowTotals();
}

void frmTrialBalance::ShowTotals() {
  std::vector<int> used;
  // Only fields that hold at least one account are listed, in the order AccountFields gives.
  for (const int cell : AccountFields()) {
    if (std::any_of(accounts_.begin(), accounts_.end(), [cell](const MappedAccount& a) { return a.cell == cell; })) {
      used.push_back(cell);
    }
  }
  fieldTotals_->setRowCount(int(used.size()));
  for (int row = 0; row < int(used.size()); ++row) {
    fieldTotals_->setItem(row, 0, new QTableWidgetItem(FieldName(cells_, used[std::size_t(row)])));
    auto* total = new QTableWidgetItem(LedgerAmount(FieldTotal(accounts_, used[std::size_t(row)])));
    total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fieldTotals_->setItem(row, 1, total);
  }
  // These totals come from tb_, not from the fields, so they stay the same as fields change. Any
  // difference of 0.005 or more counts as not balancing: 0.004 passes and 0.01 does not.
  const double debit = tb_.DebitTotal(), credit = tb_.CreditTotal();
  balance_->setText(QString("Debits %1   Credits %2   Difference %3%4")
                        .arg(LedgerAmount(debit), LedgerAmount(credit), LedgerAmount(debit - credit),
                             std::abs(debit - credit) >= 0.005 ? "  (does not balance: it goes to Net Debt Closing)" : ""));

  // What the build will derive, from the same build on a copy nobody sees.
  QuietHost quiet;
  // The build runs on a throwaway model with a host that shows nothing, at opening and again after
  // every field change, so the derived figures follow the current choices. It uses default
  // settings.
  Model scratch(quiet);
  const TrialBalanceBuild preview = BuildTrialBalanceModel(scratch, tb_, accounts_, TrialBalanceSettings{});
  QString text = "Derived when built:";
  // Each figure adds a line: the field's name, the amount, then how it is derived.
  for (const DerivedFigure& d : preview.derived) {
    text += QString("\n%1 %2: %3").arg(FieldName(cells_, d.cell), LedgerAmount(d.value), QString::fromStdString(d.how));
  }
  derived_->setText(text);
}

}  // namespace keldray
