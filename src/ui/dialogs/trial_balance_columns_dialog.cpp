/*
 * Lets the person choose a sheet, a header row and one column for each role, and shows at once
 * what that choice reads. The sheet box holds only sheets that have cells, and sheets_ maps each
 * of its entries back to the workbook. ShowSheet rebuilds the preview and sets the header row and
 * drop-downs from GuessTrialBalanceColumns. A new header row rebuilds the drop-downs' texts
 * through ShowHeadings and keeps the columns already chosen. Every change ends in ReadChoice,
 * which fills balance_ and enables OK only when at least one account is read; signals are blocked
 * while code sets the widgets, so each change reads the sheet once.
 */
#include "ui/dialogs/trial_balance_columns_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/help_topics.h"
#include "ui/dialogs/trial_balance_dialog.h"

namespace keldray {

namespace {

// Far more columns than any trial balance has; a sheet wider than this is shown in part.
constexpr int kPreviewColumns = 40;
// Pixels: the widest a preview column grows to fit its texts.
constexpr int kPreviewColumnWidth = 260;
// A heading longer than this is cut in the drop-downs, which would otherwise grow with it.
constexpr int kHeadingChars = 28;

// Links a role's label and drop-down name to the TrialBalanceColumns member it fills, through a
// pointer to member, so Columns, ShowHeadings and ChoiceProblem can loop over one table instead of
// naming seven fields.
struct RoleRow {
  const char* label;
  const char* name;  // the drop-down's object name
  int TrialBalanceColumns::*column;
};

// Indexed by role and sized by kRoles, so the entries must stay in the order of
// frmTrialBalanceColumns::Role; roles_[role] takes its name and label from the same index.
constexpr RoleRow kRoleRows[frmTrialBalanceColumns::kRoles] = {
    {"Account &name:", "cboName", &TrialBalanceColumns::name},
    {"Cod&e:", "cboCode", &TrialBalanceColumns::code},
    {"&Type:", "cboType", &TrialBalanceColumns::type},
    {"De&bit:", "cboDebit", &TrialBalanceColumns::debit},
    {"Cred&it:", "cboCredit", &TrialBalanceColumns::credit},
    {"Ba&lance:", "cboBalance", &TrialBalanceColumns::balance},
    {"O&pening balance:", "cboOpening", &TrialBalanceColumns::opening},
};

// A cell's text wins over its number, and simplified() collapses runs of whitespace so that a
// heading written over several lines fits one drop-down line. A number uses 'g' with up to 15
// significant digits, so 1234.5 shows as "1234.5". A missing cell gives an empty string, which
// ColumnText turns into the letter alone.
QString CellText(const CellValue* value) {
  if (value == nullptr) return {};
  if (!value->text.empty()) return QString::fromStdString(value->text).simplified();
  return QString::number(value->number, 'g', 15);
}

// Callers pass only column indexes of 0 or more; ChoiceProblem skips the (none) value -1 before it
// names a column.
QString Letters(int column) { return QString::fromStdString(ColumnLetters(static_cast<std::uint32_t>(column))); }

// Why the choice cannot be read; empty when it can.
QString ChoiceProblem(const TrialBalanceColumns& c) {
  // The checks run in this order and return the first problem found, so only one message shows at
  // a time.
  if (c.name < 0) return "Choose the column that holds the accounts' names.";
  // Catches a Debit column without a Credit column, or a Credit column without a Debit column.
  if ((c.debit >= 0) != (c.credit >= 0)) return "Choose both a Debit and a Credit column, or neither.";
  if (!c.HasAmounts()) return "Choose the amounts: a Debit and a Credit column, or a Balance column.";
  // No two roles may share a column. For example, Name and Code both set to column 2 return the
  // message naming that column by its letters.
  std::vector<int> chosen;
  for (const RoleRow& role : kRoleRows) {
    const int column = c.*role.column;
    // Any number of roles may be "(none)", so -1 is not counted as a repeat.
    if (column < 0) continue;
    if (std::find(chosen.begin(), chosen.end(), column) != chosen.end()) {
      return QString("Column %1 is chosen twice.").arg(Letters(column));
    }
    chosen.push_back(column);
  }
  return {};
}

}  // namespace

// The heading comes from the header row's cell in this column. A heading longer than 28 characters
// keeps its first 25 and gains "...", so a 40-character title becomes 28 characters.
QString frmTrialBalanceColumns::ColumnText(const Sheet& sheet, std::uint32_t headerRow, int column) {
  QString heading = CellText(sheet.Find({headerRow, static_cast<std::uint32_t>(column)}));
  if (heading.size() > kHeadingChars) heading = heading.left(kHeadingChars - 3) + "...";
  return heading.isEmpty() ? Letters(column) : Letters(column) + "  " + heading;
}

// book_ is a reference, so the workbook must outlive the dialog, as the header says.
frmTrialBalanceColumns::frmTrialBalanceColumns(const Workbook& book, QWidget* parent) : QDialog(parent), book_(book) {
  setObjectName("frmTrialBalanceColumns");
  setWindowTitle("Keldray Trial Balance Import");
  setProperty("helpTopic", help::kTrialBalance);  // F1
  // Sheets with no cells are left out, and sheets_ is filled in the same order as the sheet box,
  // so box index i names workbook sheet sheets_[i].
  for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
    if (!book_.sheets[i].cells.empty()) sheets_.push_back(int(i));
  }

  auto* layout = new QVBoxLayout(this);
  sheetBox_ = new QComboBox(this);
  sheetBox_->setObjectName("cboSheet");
  for (const int sheet : sheets_) sheetBox_->addItem(QString::fromStdString(book_.sheets[std::size_t(sheet)].name));
  // With only one sheet the box is hidden but stays filled, so CurrentSheet still reads index 0.
  // With no sheet the box is empty, its index is -1, and CurrentSheet returns an empty sheet.
  if (sheets_.size() > 1) {
    auto* sheetRow = new QHBoxLayout;
    auto* sheetLabel = new QLabel("&Sheet:", this);
    sheetLabel->setBuddy(sheetBox_);
    sheetRow->addWidget(sheetLabel);
    sheetRow->addWidget(sheetBox_);
    sheetRow->addStretch(1);
    layout->addLayout(sheetRow);
  } else {
    sheetBox_->hide();
  }

  missing_ = new QLabel(this);
  missing_->setObjectName("lblMissing");
  missing_->setWordWrap(true);
  layout->addWidget(missing_);
  auto* how = new QLabel(
      "Say which column is which: choose the row that holds the column headings (or click it in the preview), "
      "then the column of each item. The accounts' names and their amounts are needed: a Debit and a Credit "
      "column, or one Balance column. The rest may be \"(none)\".",
      this);
  how->setWordWrap(true);
  layout->addWidget(how);

  preview_ = new QTableWidget(this);
  preview_->setObjectName("grdPreview");
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
  preview_->setSelectionMode(QAbstractItemView::SingleSelection);
  preview_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  preview_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  auto* form = new QFormLayout;
  headerRow_ = new QSpinBox(this);
  headerRow_->setObjectName("spnHeaderRow");
  auto* headerLabel = new QLabel("Header &row:", this);
  headerLabel->setBuddy(headerRow_);
  form->addRow(headerLabel, headerRow_);
  for (int role = 0; role < kRoles; ++role) {
    roles_[role] = new QComboBox(this);
    roles_[role]->setObjectName(kRoleRows[role].name);
    // One width whatever the headings, so that the window does not jump as the header row changes.
    roles_[role]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With kHeadingChars at 28, each drop-down is wide enough for 18 characters.
    roles_[role]->setMinimumContentsLength(kHeadingChars / 2 + 4);
    auto* label = new QLabel(kRoleRows[role].label, this);
    label->setBuddy(roles_[role]);
    form->addRow(label, roles_[role]);
    // Any role change reads the choice again and updates the message and the OK button.
    connect(roles_[role], &QComboBox::currentIndexChanged, this, &frmTrialBalanceColumns::ReadChoice);
  }
  auto* body = new QHBoxLayout;
  body->addWidget(preview_, 1);
  body->addLayout(form);
  layout->addLayout(body, 1);

  reads_ = new QLabel(this);
  reads_->setObjectName("lblReads");
  reads_->setWordWrap(true);
  layout->addWidget(reads_);

  auto* buttons = new QDialogButtonBox(this);
  // Kept so that ReadChoice can enable OK only when the choice reads accounts.
  ok_ = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok_->setObjectName("cmdOK");
  ok_->setDefault(true);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("cmdCancel");
  QPushButton* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
  help->setObjectName("cmdHelp");
  help->setProperty("helpTopic", help::kTrialBalance);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(sheetBox_, &QComboBox::currentIndexChanged, this, &frmTrialBalanceColumns::ShowSheet);
  // Columns() is read before ShowHeadings clears the drop-downs, so each role keeps its column by
  // index under the new headings.
  connect(headerRow_, &QSpinBox::valueChanged, this, [this] {
    ShowHeadings(Columns());
    ReadChoice();
  });
  // Clicking a preview row sets the 1-based header row, and valueChanged then rebuilds the
  // drop-downs. Row -1, sent when the current cell is cleared, is ignored.
  connect(preview_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0) headerRow_->setValue(row + 1);
  });

  // The first sheet and the reader's guess are shown at once, so OK may already be enabled when
  // the dialog opens.
  ShowSheet();
  resize(960, 560);
}

const Sheet& frmTrialBalanceColumns::CurrentSheet() const {
  // Returned when the sheet box is empty, so the callers never need to check for a missing sheet.
  static const Sheet kNone;
  const int index = sheetBox_->currentIndex();
  return index < 0 ? kNone : book_.sheets[std::size_t(sheets_[std::size_t(index)])];
}

TrialBalanceColumns frmTrialBalanceColumns::Columns() const {
  TrialBalanceColumns c;
  // The spin box counts rows from 1 and TrialBalanceColumns from 0: a header shown as row 3 is row
  // 2.
  c.headerRow = static_cast<std::uint32_t>(headerRow_->value() - 1);
  // Each entry's data is its column index, or -1 for "(none)".
  for (int role = 0; role < kRoles; ++role) c.*kRoleRows[role].column = roles_[role]->currentData().toInt();
  return c;
}

// The sheet's first rows in the preview, and the reader's guess at its header and columns.
void frmTrialBalanceColumns::ShowSheet() {
  const Sheet& sheet = CurrentSheet();
  missing_->setText(QString::fromStdString(MissingColumnsText(sheet)));
  std::uint32_t rows = 0;
  int columns = 0;
  // The loop stops at the first cell at or past kHeaderSearchRows, which assumes the cells are
  // ordered by row. For example, cells in rows 0 to 11 reaching column index 5 give 12 rows and 6
  // columns.
  for (auto it = sheet.cells.begin(); it != sheet.cells.end() && it->first.row < kHeaderSearchRows; ++it) {
    rows = it->first.row + 1;
    columns = std::max(columns, int(it->first.column) + 1);
  }
  // Columns past 40 are neither previewed nor offered in the drop-downs, because both use
  // columns_.
  columns_ = std::min(columns, kPreviewColumns);
  preview_->clear();
  preview_->setRowCount(int(rows));
  preview_->setColumnCount(columns_);
  QStringList letters;
  for (int column = 0; column < columns_; ++column) letters << Letters(column);
  preview_->setHorizontalHeaderLabels(letters);
  for (auto it = sheet.cells.begin(); it != sheet.cells.end() && it->first.row < kHeaderSearchRows; ++it) {
    if (int(it->first.column) >= columns_) continue;
    auto* item = new QTableWidgetItem(CellText(&it->second));
    if (it->second.kind == CellValue::Kind::Number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    preview_->setItem(int(it->first.row), int(it->first.column), item);
  }

  const TrialBalanceColumns guess = GuessTrialBalanceColumns(sheet);
  // Stops setRange and setValue from running the header-row handler, which would read drop-downs
  // still filled for the previous sheet. ShowHeadings and ReadChoice then run once each.
  const QSignalBlocker quiet(headerRow_);
  // An empty sheet still gets the range 1 to 1, so setValue always has a valid row.
  headerRow_->setRange(1, std::max(1, int(rows)));
  headerRow_->setValue(int(guess.headerRow) + 1);
  ShowHeadings(guess);
  ReadChoice();
}

// The drop-downs' entries named by the header row's texts, set to the chosen columns; the header
// row picked out in the preview.
void frmTrialBalanceColumns::ShowHeadings(const TrialBalanceColumns& chosen) {
  const Sheet& sheet = CurrentSheet();
  // The header row comes from the spin box, not from chosen.headerRow; ShowSheet sets the two to
  // the same value.
  const auto headerRow = static_cast<std::uint32_t>(headerRow_->value() - 1);
  for (int role = 0; role < kRoles; ++role) {
    QComboBox* box = roles_[role];
    // Clearing and refilling would otherwise run ReadChoice for every box; the callers run it once
    // afterwards.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem("(none)", -1);
    for (int c = 0; c < columns_; ++c) box->addItem(ColumnText(sheet, headerRow, c), c);
    // A column that is not offered (past columns_) is not found, and max(0, ...) falls back to
    // "(none)".
    box->setCurrentIndex(std::max(0, box->findData(chosen.*kRoleRows[role].column)));
  }
  for (int row = 0; row < preview_->rowCount(); ++row) {
    for (int column = 0; column < columns_; ++column) {
      if (QTableWidgetItem* item = preview_->item(row, column)) {
        QFont font = item->font();
        // Every cell is set explicitly, so the old header row loses its bold when the header row
        // changes.
        font.setBold(row == int(headerRow));
        item->setFont(font);
      }
    }
  }
  // Sized after the headings are bold, so that they are not cut; a long title does not widen its column.
  preview_->resizeColumnsToContents();
  // Caps each column at 260 pixels after the fit, so one long text cannot push the role drop-downs
  // off the window.
  for (int column = 0; column < columns_; ++column) {
    preview_->setColumnWidth(column, std::min(preview_->columnWidth(column), kPreviewColumnWidth));
  }
  // Keeps selectRow from firing currentCellChanged, which would set the header row again.
  const QSignalBlocker quiet(preview_);
  preview_->selectRow(int(headerRow));
}

// Reads the accounts under the choice as it stands and says what it found.
void frmTrialBalanceColumns::ReadChoice() {
  const TrialBalanceColumns columns = Columns();
  // Cleared first, so a choice with a problem leaves no accounts behind and OK becomes disabled.
  balance_ = {};
  QString text = ChoiceProblem(columns);
  if (text.isEmpty()) {
    balance_ = ReadTrialBalance(CurrentSheet(), columns);
    const std::size_t accounts = balance_.accounts.size();
    if (accounts == 0) {
      // Names the header row counted from 1, as the spin box shows it.
      text = QString("No accounts are read under row %1.").arg(columns.headerRow + 1);
    } else {
      const double debit = balance_.DebitTotal(), credit = balance_.CreditTotal();
      // One account reads "Reads 1 account: ..." and twelve read "Reads 12 accounts: ...".
      text = QString("Reads %1 account%2: debits %3, credits %4, difference %5.")
                 .arg(accounts)
                 .arg(accounts == 1 ? "" : "s")
                 .arg(LedgerAmount(debit), LedgerAmount(credit), LedgerAmount(debit - credit));
    }
    // Only the first reason for a skipped row is quoted. With 3 rows skipped the message ends
    // "..., and 2 more.".
    if (const std::size_t skipped = balance_.skipped.size(); skipped > 0) {
      text += " Not read: " + QString::fromStdString(balance_.skipped.front().why);
      text += skipped == 1 ? QString(".") : QString(", and %1 more.").arg(skipped - 1);
    }
  }
  reads_->setText(text);
  // OK depends only on whether accounts were read, so a problem message or an empty read both
  // leave it disabled.
  ok_->setEnabled(!balance_.accounts.empty());
}

}  // namespace keldray
