#pragma once

// Sets of books behind a model, and their trial balances as packages export them: each field's
// figure spread over several accounts with the names accountants give them, some on the other
// side (returns, provisions, accumulated depreciation, cash against a loan).

#include <string>
#include <vector>

#include "files/trial_balance_build.h"

namespace keldray {
class Model;
}

namespace keldray::testing {

struct BookAccount {
  std::string code;  // four digits, in the thousands of its class
  std::string name;
  std::string type;  // as a package names the account's type
  int cell = 0;      // the field it belongs in
  long long cents = 0;         // closing balance, debits positive
  long long openingCents = 0;  // opening balance, debits positive
};

// The accounts of a model, balancing to the penny: net debt takes what the rounding of the other
// figures leaves.
std::vector<BookAccount> BooksOf(const Model& model);

// The column layouts of trial balance exports.
enum class TbLayout {
  CodeNameDebitCredit,     // .csv: Code, Account Name, Debit, Credit; a totals line
  NominalWithTitleBlock,   // .xlsx: a title block, then N/C, Name, Debit, Credit as numbers
  AccountTypeBalance,      // .ods: Account, Type, Balance "1,234.00 Dr"; a subtotal after each type
  OpeningMovementClosing,  // .txt, tab-separated, Windows-1252: number, name, opening, movement,
                           // closing; credits in brackets
};
inline constexpr TbLayout kTbLayouts[] = {TbLayout::CodeNameDebitCredit, TbLayout::NominalWithTitleBlock,
                                          TbLayout::AccountTypeBalance, TbLayout::OpeningMovementClosing};
const char* LayoutName(TbLayout layout);

// Writes the trial balance in dir as "tb" + the layout's extension; returns its path.
std::string WriteTrialBalance(const std::vector<BookAccount>& books, TbLayout layout, const std::string& dir,
                              const std::string& title = "Corrow Valley Castings Ltd");

// What the model says that a trial balance does not: its period, shares and P/E ratio.
TrialBalanceSettings SettingsOf(const Model& model);

// "1,234.56" for cents.
std::string MoneyText(long long cents);

}  // namespace keldray::testing
