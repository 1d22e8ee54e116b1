#pragma once

// A trial balance read from a document an accounting package exported (.csv, .xlsx, .ods).
//
//   path ─ ReadWorkbook (files/workbook_reader.h: formats, encodings, separators, limits)
//        → FindTrialBalanceColumns: the header row, and which column is which, by their usual names
//        → ReadTrialBalance: one account a row under the header; title lines, blank lines, headings,
//          subtotal and total lines skipped; amounts read as ledgers print them (ReadBalanceFigure)
//   → TrialBalance: the accounts in file order, each with its balance, debits positive
//
// The accounts are then mapped to fields (advisor/account_mapping.h) and built into a model
// (files/trial_balance_build.h).

#include <optional>
#include <string>
#include <vector>

#include "files/workbook_reader.h"

namespace keldray {

// Which column holds what, counted from zero; -1 for a column the file does not have. An account's
// amount is debit - credit when both are there, else the balance.
struct TrialBalanceColumns {
  std::uint32_t headerRow = 0;  // the rows below it are accounts
  int code = -1;
  int name = -1;
  int type = -1;  // the account's type as the package names it ("Current Asset", "Expense")
  int debit = -1;
  int credit = -1;
  int balance = -1;  // a signed or Dr/Cr-marked balance; the closing one where there are several
  int opening = -1;  // an opening balance, where the layout gives one

  bool HasAmounts() const { return (debit >= 0 && credit >= 0) || balance >= 0; }
  bool Usable() const { return name >= 0 && HasAmounts(); }
};

struct TrialBalanceAccount {
  std::string code;  // as the file has it; may be empty
  std::string name;
  std::string type;  // empty when the file has no type column
  double amount = 0;  // the closing balance, debits positive
  std::optional<double> opening;  // the opening balance, debits positive, where the file gives one
  std::uint32_t row = 0;  // counted from zero, as in the document
};

// A row under the header that looked like an account but could not be read as one.
struct SkippedRow {
  std::uint32_t row = 0;
  std::string why;  // "row 12: the debit 'n/a' is not an amount"
};

struct TrialBalance {
  std::string sheet;
  TrialBalanceColumns columns;
  std::vector<TrialBalanceAccount> accounts;
  std::vector<SkippedRow> skipped;

  double DebitTotal() const;
  double CreditTotal() const;  // positive
};

// The largest trial balance read: far beyond any real chart of accounts.
inline constexpr std::size_t kMaxTrialBalanceAccounts = 200'000;

// How far down a sheet its header row is looked for.
inline constexpr std::uint32_t kHeaderSearchRows = 60;

// The columns of the sheet, found from a header row among its first kHeaderSearchRows rows naming
// an account (name, account, description) and its amounts (debit and credit, or a balance).
// Nothing when no row names both; then what is missing is said by MissingColumnsText.
std::optional<TrialBalanceColumns> FindTrialBalanceColumns(const Sheet& sheet);
std::string MissingColumnsText(const Sheet& sheet);
// Where a person saying which column is which starts when FindTrialBalanceColumns finds nothing:
// the row that names the accounts or their amounts, with the columns it names; else the first row
// of two or more texts and no figure (headings in words not known here), with no column named;
// else the sheet's first row.
TrialBalanceColumns GuessTrialBalanceColumns(const Sheet& sheet);

// The accounts of the sheet under the given columns.
TrialBalance ReadTrialBalance(const Sheet& sheet, const TrialBalanceColumns& columns);

struct TrialBalanceRead {
  std::string error;  // empty when read; else the whole message, in plain words
  bool layoutUnclear = false;  // the file was read, but which column is which was not found
  Workbook workbook;  // kept when the layout is unclear, for the person to say which column is which
  TrialBalance balance;

  bool ok() const { return error.empty(); }
};

// Reads the document at path and its first sheet with a trial balance layout. An .xls workbook
// is refused with the reader's message; a document without accounts is an error.
TrialBalanceRead ReadTrialBalanceFile(const std::string& path);
// The same from a workbook already read (standard input, the fuzz target).
TrialBalanceRead ReadTrialBalanceBook(Workbook workbook);

}  // namespace keldray
