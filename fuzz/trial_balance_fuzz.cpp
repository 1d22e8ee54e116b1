// libFuzzer target: a trial balance as separated text, in any encoding. The reader must give
// accounts or a message, never crash or hold without bound; every account it gives has a finite
// amount and a name or a code, and the totals it reports add up. Where it cannot name the columns,
// the guess a person starts from and the accounts under columns a person might choose hold the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/trial_balance.h"
#include "files/workbook_parts.h"

namespace {

void CheckAccounts(const keldray::TrialBalance& tb) {
  using namespace keldray;
  if (tb.accounts.size() > kMaxTrialBalanceAccounts) std::abort();
  double debit = 0, credit = 0;
  for (const TrialBalanceAccount& a : tb.accounts) {
    if (!std::isfinite(a.amount) || (a.name.empty() && a.code.empty())) std::abort();
    if (a.row <= tb.columns.headerRow) std::abort();
    (a.amount > 0 ? debit : credit) += std::fabs(a.amount);
  }
  if (debit != tb.DebitTotal() || credit != tb.CreditTotal()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace keldray;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Workbook book;
  if (workbook::ReadCsv(bytes, "fuzz", workbook::ReadScope{}, book)) return 0;
  const TrialBalanceRead read = ReadTrialBalanceBook(std::move(book));
  if (read.layoutUnclear) {
    const Sheet& sheet = read.workbook.sheets.at(0);
    TrialBalanceColumns chosen = GuessTrialBalanceColumns(sheet);
    if (sheet.cells.lower_bound({chosen.headerRow, 0}) == sheet.cells.end() ||
        sheet.cells.lower_bound({chosen.headerRow, 0})->first.row != chosen.headerRow) {
      std::abort();  // the guess is a row that holds something
    }
    if (chosen.name < 0) chosen.name = 0;
    if (!chosen.HasAmounts()) chosen.balance = chosen.name + 1;
    CheckAccounts(ReadTrialBalance(sheet, chosen));
    return 0;
  }
  if (!read.ok()) return 0;
  if (read.balance.accounts.empty()) std::abort();
  CheckAccounts(read.balance);
  return 0;
}
