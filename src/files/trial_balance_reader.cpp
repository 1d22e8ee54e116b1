// The header row of a trial balance and the accounts under it. Packages name their columns in
// many ways ("N/C", "Nominal Code", "Account No"; "Selected Period Debit"; "Closing Balance"), so a
// header cell is read as words and classed by the words it holds, most telling first.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "files/figure_text.h"
#include "files/trial_balance.h"
#include "model/text.h"

namespace keldray {

namespace {

// The class a header cell's words give it. Account is held aside until the whole row is read,
// because its meaning depends on whether the row also has a Name column; Movement and None name no
// column.
enum class Heading { None, Code, Name, Account, Type, Debit, Credit, Balance, Closing, Opening, Movement };

// Lower-case words of letters and digits: "N/C" gives "n c", "Selected Period Debit" three words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    // '#' counts as a word character, so "Account #" gives the words "account" and "#", and
    // ClassOf reads the "#" as a code heading.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '#') {
      // Each character is cast to unsigned char before isalnum and tolower, since passing them a
      // negative char is undefined behaviour.
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  // The last word is kept when the text ends without a separator.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Whole-word matches only, so "credited" does not count as "credit".
bool HasAny(const std::vector<std::string>& words, std::initializer_list<std::string_view> wanted) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
    return std::find(wanted.begin(), wanted.end(), w) != wanted.end();
  });
}

// Two words that follow each other in order, for abbreviations that punctuation splits: "b/f"
// gives "b" then "f".
bool HasPair(const std::vector<std::string>& words, std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == a && words[i + 1] == b) return true;
  }
  return false;
}

// The order of the tests settles headings that hold words of two classes. "Opening Debit" is
// Opening, "Debit Balance" is Debit, "Net Movement" is Movement rather than Balance, "Account
// Name" is Name, "Account Number" is Code, and "Account" alone is Account.
Heading ClassOf(std::string_view text) {
  const std::vector<std::string> w = Words(text);
  // Text of more than six words is taken for a title or a note rather than a heading.
  if (w.empty() || w.size() > 6) return Heading::None;
  if (HasAny(w, {"opening", "brought"}) || HasPair(w, "b", "f")) return Heading::Opening;
  if (HasAny(w, {"debit", "debits", "dr"})) return Heading::Debit;
  if (HasAny(w, {"credit", "credits", "cr"})) return Heading::Credit;
  if (HasAny(w, {"movement", "movements", "activity", "change"})) return Heading::Movement;
  if (HasAny(w, {"closing", "carried"}) || HasPair(w, "c", "f")) return Heading::Closing;
  if (HasAny(w, {"balance", "balances", "net", "amount", "ytd", "value"})) return Heading::Balance;
  if (HasAny(w, {"type", "class", "category"})) return Heading::Type;
  if (HasAny(w, {"name", "description", "title", "details"})) return Heading::Name;
  if (HasAny(w, {"code", "no", "number", "nominal", "ref", "gl", "#"}) || HasPair(w, "n", "c") ||
      HasPair(w, "a", "c")) {
    return Heading::Code;
  }
  if (HasAny(w, {"account", "accounts"})) return Heading::Account;
  return Heading::None;
}

// A missing cell gives an empty string. A numeric cell is printed with %.15g, so a code stored as
// the number 4000 reads "4000" and not "4000.000000".
std::string TextOf(const CellValue* value) {
  if (value == nullptr) return {};
  if (!value->text.empty()) return value->text;
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value->number);
  return text;
}

std::string Trim(std::string_view text) { return std::string(TrimBlanks(text)); }

// The columns one row names; Usable() tells whether it is a header.
TrialBalanceColumns ColumnsOfRow(const Sheet& sheet, std::uint32_t row) {
  TrialBalanceColumns c;
  c.headerRow = row;
  int account = -1;
  bool closing = false;
  // The cells are ordered by row and then column, so lower_bound reaches the row's first cell and
  // the loop stops at the next row.
  for (auto it = sheet.cells.lower_bound({row, 0}); it != sheet.cells.end() && it->first.row == row; ++it) {
    // Only text cells can name a column; figures in a header row are passed over.
    if (it->second.kind != CellValue::Kind::Text) continue;
    const int column = static_cast<int>(it->first.column);
    switch (ClassOf(it->second.text)) {
      case Heading::Code:
        // For codes, names, types and openings the first column that qualifies wins.
        if (c.code < 0) c.code = column;
        break;
      case Heading::Name:
        if (c.name < 0) c.name = column;
        break;
      case Heading::Account:
        if (account < 0) account = column;
        break;
      case Heading::Type:
        if (c.type < 0) c.type = column;
        break;
      // Where the same side comes twice (a period and the year to date), the later is the closer.
      case Heading::Debit:
        c.debit = column;
        break;
      case Heading::Credit:
        c.credit = column;
        break;
      case Heading::Closing:
        // The closing flag keeps a later plain Balance column from replacing this one, while a
        // Balance column before it has already been replaced.
        c.balance = column;
        closing = true;
        break;
      case Heading::Balance:
        if (!closing) c.balance = column;
        break;
      case Heading::Opening:
        if (c.opening < 0) c.opening = column;
        break;
      case Heading::Movement:
      case Heading::None:
        break;
    }
  }
  // "Account" beside a name column holds the code; alone, it holds the name.
  if (account >= 0) {
    if (c.name < 0) {
      c.name = account;
    } else if (c.code < 0) {
      c.code = account;
    }
  }
  // An opening column alone is no closing balance.
  if (c.debit >= 0 && c.credit < 0) c.debit = -1;
  if (c.credit >= 0 && c.debit < 0) c.credit = -1;
  return c;
}

// Rows such as "Total", "Sub-total", "Grand Total" or "Debtors Total" are matched. "Total assets"
// is matched as well, since only the first and last words are looked at.
bool IsTotalLine(std::string_view text) {
  const std::vector<std::string> w = Words(text);
  if (w.empty()) return false;
  const std::string& first = w.front();
  const std::string& last = w.back();
  return first == "total" || first == "totals" || first == "subtotal" || (first == "sub" && w.size() > 1 &&
         w[1] == "total") || (first == "grand" && w.size() > 1 && w[1] == "total") || last == "total" ||
         last == "totals";
}

// "4000 Sales", "4000 - Sales": a code at the front of a name, where the file has no code column.
void SplitCode(TrialBalanceAccount& account) {
  // "4000 Sales" has four digits followed by a space, so the code is "4000" and the name "Sales".
  // "4000 - Sales" loses the dash the same way. "4000-Sales", a name of digits only, and "12 34
  // Road" (the rest starts with a digit) are left as they are.
  const std::string& name = account.name;
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  if (digits == 0 || digits >= name.size() || name[digits] != ' ') return;
  std::string rest = Trim(std::string_view(name).substr(digits));
  if (rest.starts_with("- ")) rest = Trim(rest.substr(2));
  if (rest.empty() || !std::isalpha(static_cast<unsigned char>(rest.front()))) return;
  account.code = name.substr(0, digits);
  account.name = rest;
}

enum class Read { Blank, Figure, NotFigure };

// A dash or a blank stands for nothing in a money column.
Read AmountOf(const CellValue* value, double& amount) {
  // The amount is zeroed first, so a blank or rejected cell leaves 0 behind.
  amount = 0;
  if (value == nullptr) return Read::Blank;
  if (value->kind == CellValue::Kind::Number) {
    amount = value->number;
    return Read::Figure;
  }
  const std::string text = Trim(value->text);
  // A lone dash, in any of the three forms tested, counts as blank. This holds for any kind of
  // cell whose text trims to nothing or to a dash.
  if (text.empty() || text == "-" || text == "\xE2\x80\x93" || text == "\xE2\x80\x94") return Read::Blank;
  // Apart from that, a cell that is neither a number nor text is never read as a figure.
  if (value->kind != CellValue::Kind::Text) return Read::NotFigure;
  // Text that ReadBalanceFigure rejects makes ReadTrialBalance skip the whole row with a reason.
  const std::optional<double> figure = ReadBalanceFigure(text);
  if (!figure) return Read::NotFigure;
  amount = *figure;
  return Read::Figure;
}

// A negative column means the column is absent. The null result then reads as "" through TextOf
// and as Blank through AmountOf.
const CellValue* At(const Sheet& sheet, std::uint32_t row, int column) {
  return column < 0 ? nullptr : sheet.Find({row, static_cast<std::uint32_t>(column)});
}

// The first row of the header search for which found(row) holds.
template <typename Found>
std::optional<std::uint32_t> FirstSearchRow(const Sheet& sheet, Found found) {
  // Cells come in row order. `last` makes each row be tested once, and the loop stops at the first
  // cell at or past kHeaderSearchRows.
  std::optional<std::uint32_t> last;
  for (const auto& [place, value] : sheet.cells) {
    if (place.row >= kHeaderSearchRows) break;
    if (last == place.row) continue;
    last = place.row;
    if (found(place.row)) return place.row;
  }
  return std::nullopt;
}

// A row of headings in words: two texts or more, and no figure.
bool IsRowOfTexts(const Sheet& sheet, std::uint32_t row) {
  int texts = 0;
  for (auto it = sheet.cells.lower_bound({row, 0}); it != sheet.cells.end() && it->first.row == row; ++it) {
    double amount = 0;
    // A single figure in the row rules it out as a header.
    if (AmountOf(&it->second, amount) == Read::Figure) return false;
    // Only text cells that are not blank are counted.
    texts += it->second.kind == CellValue::Kind::Text && !TrimBlanks(it->second.text).empty();
  }
  return texts >= 2;
}

// The first row of the header search that names the accounts or their amounts, but not both (a row
// naming both is FindTrialBalanceColumns' header). A header is a row of texts: one cell is a title
// ("Trial Balance"), and a row with an amount is an account ("Bank current account").
std::optional<TrialBalanceColumns> PartlyNamedRow(const Sheet& sheet) {
  const std::optional<std::uint32_t> row = FirstSearchRow(sheet, [&sheet](std::uint32_t r) {
    const TrialBalanceColumns c = ColumnsOfRow(sheet, r);
    // The inequality is an exclusive or: names without amount columns, or amount columns without
    // names.
    return (c.name >= 0) != c.HasAmounts() && IsRowOfTexts(sheet, r);
  });
  if (!row) return std::nullopt;
  return ColumnsOfRow(sheet, *row);
}

}  // namespace

// Debits are the positive amounts. CreditTotal sums the negative ones as positives, so DebitTotal
// minus CreditTotal equals the sum of all the amounts.
double TrialBalance::DebitTotal() const {
  double total = 0;
  for (const TrialBalanceAccount& a : accounts) total += a.amount > 0 ? a.amount : 0;
  return total;
}

double TrialBalance::CreditTotal() const {
  double total = 0;
  for (const TrialBalanceAccount& a : accounts) total += a.amount < 0 ? -a.amount : 0;
  return total;
}

std::optional<TrialBalanceColumns> FindTrialBalanceColumns(const Sheet& sheet) {
  // The lambda only answers yes or no, so the chosen row's columns are worked out again below.
  const std::optional<std::uint32_t> row =
      FirstSearchRow(sheet, [&sheet](std::uint32_t r) { return ColumnsOfRow(sheet, r).Usable(); });
  if (!row) return std::nullopt;
  return ColumnsOfRow(sheet, *row);
}

std::string MissingColumnsText(const Sheet& sheet) {
  const std::optional<TrialBalanceColumns> c = PartlyNamedRow(sheet);
  if (c) {
    // Rows are zero-based in the sheet, and one is added for the number shown to the person.
    const std::string where = "row " + std::to_string(c->headerRow + 1);
    if (c->name >= 0) {
      return "The accounts' names were found (" + where +
             ") but not their amounts: no Debit and Credit columns, and no Balance column.";
    }
    return "Amount columns were found (" + where +
           ") but not the accounts' names: no column called Name, Account or Description.";
  }
  return "This does not look like a trial balance: no row among the first " + std::to_string(kHeaderSearchRows) +
         " names the accounts (Name, Account or Description) and their amounts (Debit and Credit, or Balance).";
}

TrialBalanceColumns GuessTrialBalanceColumns(const Sheet& sheet) {
  // A partly named row is preferred as the starting guess. Failing that, the header is put at the
  // first row of texts, or else at the sheet's first row, with the columns left at their defaults.
  if (const std::optional<TrialBalanceColumns> named = PartlyNamedRow(sheet)) return *named;
  TrialBalanceColumns guess;
  if (sheet.cells.empty()) return guess;
  const std::optional<std::uint32_t> headings =
      FirstSearchRow(sheet, [&sheet](std::uint32_t r) { return IsRowOfTexts(sheet, r); });
  guess.headerRow = headings ? *headings : sheet.cells.begin()->first.row;
  return guess;
}

TrialBalance ReadTrialBalance(const Sheet& sheet, const TrialBalanceColumns& columns) {
  TrialBalance tb;
  tb.sheet = sheet.name;
  tb.columns = columns;
  std::optional<std::uint32_t> last;
  // upper_bound past the header row's last possible column starts at the first cell below the
  // header.
  for (auto it = sheet.cells.upper_bound({columns.headerRow, kMaxSheetColumns}); it != sheet.cells.end(); ++it) {
    const std::uint32_t row = it->first.row;
    // Each row is read once, at its first cell.
    if (last == row) continue;
    last = row;
    TrialBalanceAccount account;
    account.row = row;
    account.code = Trim(TextOf(At(sheet, row, columns.code)));
    account.name = Trim(TextOf(At(sheet, row, columns.name)));
    account.type = Trim(TextOf(At(sheet, row, columns.type)));
    // A code is only split off the name when the file has no code column.
    if (columns.code < 0) SplitCode(account);
    if (account.name.empty() && account.code.empty()) continue;  // blank, or a totals line
    if (IsTotalLine(account.name) || IsTotalLine(account.code)) continue;

    double debit = 0, credit = 0, balance = 0, opening = 0;
    // The pairs and `names` share their index. All four amounts are read even after a bad one, and
    // only the first bad cell is named in the skip reason.
    const std::pair<int, double*> money[] = {
        {columns.debit, &debit}, {columns.credit, &credit}, {columns.balance, &balance}, {columns.opening, &opening}};
    const char* names[] = {"debit", "credit", "balance", "opening balance"};
    bool any = false;
    std::string bad;
    for (std::size_t k = 0; k < std::size(money); ++k) {
      const CellValue* cell = At(sheet, row, money[k].first);
      const Read read = AmountOf(cell, *money[k].second);
      // `cell` cannot be null here, because a missing cell reads as Blank.
      if (read == Read::NotFigure && bad.empty()) bad = std::string("the ") + names[k] + " '" + cell->text + "'";
      any = any || read == Read::Figure;
    }
    if (!bad.empty()) {
      tb.skipped.push_back({row, "row " + std::to_string(row + 1) + " (" + account.name + "): " + bad +
                                     " is not an amount"});
      continue;
    }
    if (!any) continue;  // a heading ("Fixed Assets") or a note
    // Once the cap is reached, the next account row records one skip for itself and every row
    // after it, and reading stops. Rows skipped for bad amounts do not count towards the cap.
    if (tb.accounts.size() >= kMaxTrialBalanceAccounts) {
      tb.skipped.push_back({row, "row " + std::to_string(row + 1) + " and after: more than " +
                                     std::to_string(kMaxTrialBalanceAccounts) + " accounts"});
      break;
    }
    // With both columns, debit 100 and credit 0 gives 100, and credit 250 gives −250. Otherwise
    // the balance column is taken as already signed, with debits positive.
    account.amount = columns.debit >= 0 && columns.credit >= 0 ? debit - credit : balance;
    // Without an opening column, the account's opening keeps its default.
    if (columns.opening >= 0) account.opening = opening;
    tb.accounts.push_back(std::move(account));
  }
  return tb;
}

// The first non-empty sheet with a usable header is read and returned even when it yields no
// accounts; later sheets are not tried. When no sheet has a header, the error describes the first
// filled sheet, and the workbook is kept in the result with layoutUnclear set.
TrialBalanceRead ReadTrialBalanceBook(Workbook workbook) {
  TrialBalanceRead read;
  const Sheet* firstFilled = nullptr;
  for (const Sheet& sheet : workbook.sheets) {
    if (sheet.cells.empty()) continue;
    if (firstFilled == nullptr) firstFilled = &sheet;
    const std::optional<TrialBalanceColumns> columns = FindTrialBalanceColumns(sheet);
    if (!columns) continue;
    read.balance = ReadTrialBalance(sheet, *columns);
    if (read.balance.accounts.empty()) {
      read.error = "No accounts were found under the header in row " + std::to_string(columns->headerRow + 1) + ".";
    }
    return read;
  }
  if (firstFilled == nullptr) {
    read.error = "The file is empty: it holds no accounts.";
    return read;
  }
  read.error = MissingColumnsText(*firstFilled);
  read.layoutUnclear = true;
  read.workbook = std::move(workbook);
  return read;
}

TrialBalanceRead ReadTrialBalanceFile(const std::string& path) {
  WorkbookRead book = ReadWorkbook(path);
  // The workbook reader's own message is passed on as the error.
  if (!book.ok()) {
    TrialBalanceRead read;
    read.error = book.message;
    return read;
  }
  return ReadTrialBalanceBook(std::move(book.workbook));
}

}  // namespace keldray
