// libFuzzer target: a trial balance as separated text, in any encoding. The reader must give
// accounts or a message, never crash or hold without bound; every account it gives has a finite
// amount and a name or a code, and the totals it reports add up.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/trial_balance.h"
#include "files/workbook_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace keldray;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Workbook book;
  if (workbook::ReadCsv(bytes, "fuzz", workbook::ReadScope{}, book)) return 0;
  const TrialBalanceRead read = ReadTrialBalanceBook(std::move(book));
  if (!read.ok()) return 0;
  if (read.balance.accounts.empty() || read.balance.accounts.size() > kMaxTrialBalanceAccounts) std::abort();
  double debit = 0, credit = 0;
  for (const TrialBalanceAccount& a : read.balance.accounts) {
    if (!std::isfinite(a.amount) || (a.name.empty() && a.code.empty())) std::abort();
    if (a.row <= read.balance.columns.headerRow) std::abort();
    (a.amount > 0 ? debit : credit) += std::fabs(a.amount);
  }
  if (debit != read.balance.DebitTotal() || credit != read.balance.CreditTotal()) std::abort();
  return 0;
}
