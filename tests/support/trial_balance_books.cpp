/*
 * Turns a model's balances into trial-balance accounts and writes them in one of four layouts.
 * BooksOf converts each charted field to signed cents, spreads it over that field's accounts, then
 * posts net debt as the balancing figure so that all balances sum to zero. WriteTrialBalance picks
 * a writer by layout, and each writer saves one file in dir and returns its path. SettingsOf
 * copies the period, share count, price-earnings ratio and title from the model.
 */
#include "support/trial_balance_books.h"

#include <cmath>
#include <cstdio>

#include "advisor/account_mapping.h"
#include "files/cp1252.h"
#include "model/model.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace keldray::testing {

namespace {

// One account of a field. Within each field of the chart the shares add to 1, for example 0.5 +
// 0.4 + 0.2 - 0.1 for fixed assets, and a negative share posts against the field's side.
struct Split {
  const char* name;
  double share;  // of the field's figure; below zero: the other side
  const char* type;
};

// Each further account of a field is coded 10 above the one before it, so fixed assets get 0010,
// 0020, 0030 and 0040.
struct FieldBooks {
  int cell;
  int firstCode;
  std::vector<Split> accounts;
};

// Net debt is left out: it balances the books.
const std::vector<FieldBooks>& Chart() {
  static const std::vector<FieldBooks> chart = {
      {kFixedAssets, 10,
       {{"Freehold property", 0.5, "Fixed Asset"},
        {"Plant and machinery", 0.4, "Fixed Asset"},
        {"Motor vehicles", 0.2, "Fixed Asset"},
        {"Accumulated depreciation", -0.1, "Fixed Asset"}}},
      {kInvestments, 500, {{"Listed investments", 1, "Fixed Asset"}}},
      {kSundryNonCurrentAssets, 700, {{"Long term deposits", 1, "Non-current Asset"}}},
      {kRawMaterials, 1001, {{"Raw materials stock", 1, "Inventory"}}},
      {kWorkInProgress, 1002, {{"Work in progress", 1, "Inventory"}}},
      {kFinishedGoods, 1003, {{"Finished goods stock", 1, "Inventory"}}},
      {kDebtors, 1100,
       {{"Trade debtors", 1.05, "Current Asset"}, {"Provision for doubtful debts", -0.05, "Current Asset"}}},
      {kSundryCurrentAssets, 1103, {{"Prepayments", 1, "Current Asset"}}},
      {kTradeCreditors, 2100, {{"Trade creditors", 1, "Current Liability"}}},
      {kOtherCreditors, 2200,
       {{"Accruals", 0.4, "Current Liability"}, {"PAYE and NI", 0.3, "Current Liability"},
        {"VAT", 0.3, "Current Liability"}}},
      {kSundryCurrentLiabilities, 2230, {{"Corporation tax payable", 1, "Current Liability"}}},
      {kSundryNonCurrentLiabilities, 2400,
       {{"Dilapidations provision", 0.5, "Non-current Liability"},
        {"Long term provisions", 0.5, "Non-current Liability"}}},
      {kOtherFundingOpening, 2500, {{"Shareholder loan", 1, "Non-current Liability"}}},
      {kOtherFundingAdjustment, 2510, {{"Loan repayments", 1, "Non-current Liability"}}},
      {kEquityOpening, 3000, {{"Share capital", 0.3, "Equity"}, {"Retained earnings", 0.7, "Equity"}}},
      {kEquityAdjustment, 3100, {{"Capital introduced", 1, "Equity"}}},
      {kDividends, 3200, {{"Interim dividend", 0.4, "Equity"}, {"Final dividend", 0.6, "Equity"}}},
      {kReserveTransfers, 3300, {{"Transfer to general reserve", 1, "Equity"}}},
      {kRevenue, 4000,
       {{"Turnover", 0.6, "Revenue"}, {"Sales - export", 0.45, "Revenue"}, {"Sales returns", -0.05, "Revenue"}}},
      {kSundryIncome, 4900, {{"Rent received", 0.7, "Other Income"}, {"Sundry income", 0.3, "Other Income"}}},
      {kExtraordinaryItems, 4950, {{"Exceptional items", 1, "Other Income"}}},
      {kVariableCOGS, 5000,
       {{"Materials purchased", 0.7, "Direct Costs"},
        {"Carriage inwards", 0.35, "Direct Costs"},
        {"Purchase discounts received", -0.05, "Direct Costs"}}},
      {kFixedCOGS, 5100, {{"Factory overheads", 0.6, "Direct Costs"}, {"Factory rent", 0.4, "Direct Costs"}}},
      {kVariableExpenses, 6000,
       {{"Bad debts", 0.3, "Expense"}, {"Delivery costs", 0.5, "Expense"}, {"Sales commissions", 0.2, "Expense"}}},
      {kFixedExpenses, 7000,
       {{"Office salaries", 0.45, "Overhead"},
        {"Rent and rates", 0.2, "Overhead"},
        {"Depreciation", 0.15, "Overhead"},
        {"Insurance", 0.1, "Overhead"},
        {"Light and heat", 0.06, "Overhead"},
        {"Telephone", 0.04, "Overhead"}}},
      {kInterest, 7900, {{"Loan interest", 0.8, "Expense"}, {"Bank interest paid", 0.2, "Expense"}}},
      {kTax, 8500, {{"Corporation tax charge", 1, "Expense"}}},
  };
  return chart;
}

// Four digits with leading zeros: 10 gives "0010" and 1200 gives "1200".
std::string Code(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", number);
  return text;
}

// Money is handled in whole cents to keep rounding out of the totals, so 36.5 gives 3650.
long long Cents(double value) { return std::llround(value * 100); }

// Spreads total over the splits; the last takes what rounding leaves.
void Spread(std::vector<BookAccount>& books, const FieldBooks& field, long long total, long long openingTotal,
            const std::vector<Split>& splits) {
  // given and openingGiven hold what the earlier accounts took, so the last account takes the
  // remainder and the parts add exactly to the total. For example, 1001 cents split 0.5/0.5 gives
  // llround(500.5) = 501, and the last account gets 500.
  long long given = 0, openingGiven = 0;
  for (std::size_t i = 0; i < splits.size(); ++i) {
    const bool last = i + 1 == splits.size();
    const long long part = last ? total - given : std::llround(double(total) * splits[i].share);
    const long long opening = last ? openingTotal - openingGiven : std::llround(double(openingTotal) * splits[i].share);
    given += part;
    openingGiven += opening;
    books.push_back({Code(field.firstCode + int(i) * 10), splits[i].name, splits[i].type, field.cell, part, opening});
  }
}

// Profit and loss fields, plus dividends and reserve transfers, are the flows whose opening
// balance is zero.
bool IsProfitAndLoss(int cell) { return (cell == kRevenue || cell == kSundryIncome ||
         cell == kExtraordinaryItems || cell == kVariableCOGS || cell == kFixedCOGS || cell == kVariableExpenses ||
         cell == kFixedExpenses || cell == kInterest || cell == kTax || cell == kDividends ||
         cell == kReserveTransfers); }

}  // namespace

std::vector<BookAccount> BooksOf(const Model& model) {
  std::vector<BookAccount> books;
  long long sum = 0;
  for (const FieldBooks& field : Chart()) {
    // Debits positive: a field's figure times its side.
    const long long total = Cents(model.cells[field.cell].Value) * FieldSide(field.cell);
    // A zero field adds no accounts at all.
    if (total == 0) continue;
    // The balance sheet brought forward as it stands; the period's flows start from nothing.
    Spread(books, field, total, IsProfitAndLoss(field.cell) ? 0 : total, field.accounts);
    sum += total;
  }
  // sum is the net debit of everything posted, so net debt takes its opposite to bring the grand
  // total to zero. A sum of 30000 cents gives -30000, a credit.
  const long long netDebt = -sum;  // a credit when positive
  const long long opening = -Cents(model.cells[kNetDebtOpening].Value);
  const FieldBooks bank{kNetDebtOpening, 1200, {}};
  // When net debt is a credit or zero, a bank loan is offset by debit cash balances. For example,
  // -20000 gives a loan of -24000, a current account of 3000, and petty cash takes the remaining
  // 1000.
  if (netDebt <= 0) {
    Spread(books, bank, netDebt, opening,
           {{"Bank loan", 1.2, "Non-current Liability"}, {"Bank current account", -0.15, "Bank"},
            {"Petty cash", -0.05, "Bank"}});
  } else {
    Spread(books, bank, netDebt, opening, {{"Bank current account", 0.95, "Bank"}, {"Petty cash", 0.05, "Bank"}});
  }
  return books;
}

// Puts a comma every three digits of the whole part and keeps two decimals, sign first: -123456789
// cents gives "-1,234,567.89".
std::string MoneyText(long long cents) {
  const long long whole = std::llabs(cents) / 100;
  std::string digits = std::to_string(whole);
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%02lld", std::llabs(cents) % 100);
  return (cents < 0 ? "-" : "") + digits + fraction;
}

namespace {

// Has no separators, so the text can be a cell's numeric value: -12345 gives "-123.45".
std::string Plain(long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                std::llabs(cents) % 100);
  return text;
}

// A negative in brackets: -150000 gives "(1,500.00)".
std::string Bracketed(long long cents) {
  return cents < 0 ? "(" + MoneyText(-cents) + ")" : MoneyText(cents);
}

// Escapes only & and <, and passes every other character through.
std::string XmlText(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
  return out;
}

// A positive balance fills the Debit column and a negative one fills Credit with its absolute
// value, while zero leaves both blank. Amounts are quoted because MoneyText puts commas in them.
std::string WriteDebitCreditCsv(const std::vector<BookAccount>& books, const std::string& path) {
  std::string text = "Code,Account Name,Debit,Credit\r\n";
  long long debit = 0, credit = 0;
  for (const BookAccount& a : books) {
    text += a.code + ",\"" + a.name + "\"," + (a.cents > 0 ? "\"" + MoneyText(a.cents) + "\"" : "") + "," +
            (a.cents < 0 ? "\"" + MoneyText(-a.cents) + "\"" : "") + "\r\n";
    (a.cents > 0 ? debit : credit) += std::llabs(a.cents);
  }
  text += ",Total,\"" + MoneyText(debit) + "\",\"" + MoneyText(credit) + "\"\r\n";
  WriteFileBytes(path, text);
  return path;
}

// A cell that starts with "=" becomes a number without its "=", and any other non-empty cell
// becomes a shared string indexed by its place in shared. Empty cells are left out. Columns are
// 'A' + c, so "Name" at index 1 of row 5 is B5.
std::string XlsxRow(int row, const std::vector<std::string>& cells, std::vector<std::string>& shared) {
  std::string xml = "<row r=\"" + std::to_string(row) + "\">";
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (cells[c].empty()) continue;
    const std::string ref = std::string(1, char('A' + c)) + std::to_string(row);
    // Codes such as "0010" have no "=", so they go in as shared strings.
    if (cells[c][0] == '=') {  // a number
      xml += "<c r=\"" + ref + "\"><v>" + cells[c].substr(1) + "</v></c>";
    } else {
      xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(shared.size()) + "</v></c>";
      shared.push_back(XmlText(cells[c]));
    }
  }
  return xml + "</row>";
}

std::string WriteNominalXlsx(const std::vector<BookAccount>& books, const std::string& title, const std::string& path) {
  std::vector<std::string> shared;
  std::string rows = XlsxRow(1, {title}, shared) + XlsxRow(2, {"Period Trial Balance"}, shared) +
                     XlsxRow(3, {"To Period: Month 12, December 2024"}, shared) +
                     XlsxRow(5, {"N/C", "Name", "Debit", "Credit"}, shared);
  int row = 6;
  long long debit = 0, credit = 0;
  for (const BookAccount& a : books) {
    // Codes are numbers in a workbook: 0010 is kept as a text, as packages do for leading zeros.
    rows += XlsxRow(row++, {a.code, a.name, a.cents > 0 ? "=" + Plain(a.cents) : "",
                            a.cents < 0 ? "=" + Plain(-a.cents) : ""},
                    shared);
    (a.cents > 0 ? debit : credit) += std::llabs(a.cents);
  }
  // The totals row fills only columns C and D.
  rows += XlsxRow(row, {"", "", "=" + Plain(debit), "=" + Plain(credit)}, shared);
  WriteZip(path, XlsxParts(rows, shared));
  return path;
}

std::string OdsRow(const std::vector<std::string>& cells) {
  std::string xml = "<table:table-row>";
  for (const std::string& c : cells) {
    xml += c.empty() ? "<table:table-cell/>"
                     : "<table:table-cell office:value-type=\"string\"><text:p>" + XmlText(c) + "</text:p></table:table-cell>";
  }
  return xml + "</table:table-row>";
}

// The sign becomes a suffix: -2500 gives "25.00 Cr", and zero reads as Dr.
std::string DrCr(long long cents) { return MoneyText(std::llabs(cents)) + (cents < 0 ? " Cr" : " Dr"); }

std::string WriteTypeBalanceOds(const std::vector<BookAccount>& books, const std::string& path) {
  std::string rows = OdsRow({"Account", "Type", "Balance"});
  for (std::size_t i = 0; i < books.size(); ++i) {
    rows += OdsRow({books[i].name, books[i].type, DrCr(books[i].cents)});
    // A subtotal closes each run of one type, as the report groups them.
    if (i + 1 == books.size() || books[i + 1].type != books[i].type) {
      long long subtotal = 0;
      // Walks back from i while the type matches, and the k-- > 0 test stops at index 0 without
      // wrapping the unsigned index.
      for (std::size_t k = i + 1; k-- > 0 && books[k].type == books[i].type;) subtotal += books[k].cents;
      rows += OdsRow({"Total " + books[i].type, "", DrCr(subtotal)});
    }
  }
  WriteZip(path, OdsParts("<table:table table:name=\"Trial Balance\">" + rows + "</table:table>"));
  return path;
}

std::string WriteOpeningClosingText(const std::vector<BookAccount>& books, const std::string& title,
                                    const std::string& path) {
  std::string text = title + "\r\nTrial Balance \xE2\x80\x93 year to 31 December 2024\r\n\r\n"
                             "Account Number\tAccount Name\tOpening Balance\tMovement\tClosing Balance\r\n";
  for (const BookAccount& a : books) {
    // Movement is closing minus opening, so accounts that open at zero show a movement equal to
    // their closing balance.
    text += a.code + "\t" + a.name + "\t" + Bracketed(a.openingCents) + "\t" + Bracketed(a.cents - a.openingCents) +
            "\t" + Bracketed(a.cents) + "\r\n";
  }
  // The text is built as UTF-8 and converted to code page 1252 only when written.
  WriteFileBytes(path, Utf8ToCp1252(text));
  return path;
}

}  // namespace

// An unnamed enum value falls through the switch and gets an empty string.
const char* LayoutName(TbLayout layout) {
  switch (layout) {
    case TbLayout::CodeNameDebitCredit:
      return "CodeNameDebitCredit";
    case TbLayout::NominalWithTitleBlock:
      return "NominalWithTitleBlock";
    case TbLayout::AccountTypeBalance:
      return "AccountTypeBalance";
    case TbLayout::OpeningMovementClosing:
      return "OpeningMovementClosing";
  }
  return "";
}

std::string WriteTrialBalance(const std::vector<BookAccount>& books, TbLayout layout, const std::string& dir,
                              const std::string& title) {
  // Each layout has a fixed file name in dir, so a repeated layout overwrites its earlier file. A
  // value outside the enum writes nothing and returns an empty path.
  switch (layout) {
    case TbLayout::CodeNameDebitCredit:
      return WriteDebitCreditCsv(books, dir + "/tb.csv");
    case TbLayout::NominalWithTitleBlock:
      return WriteNominalXlsx(books, title, dir + "/tb.xlsx");
    case TbLayout::AccountTypeBalance:
      return WriteTypeBalanceOds(books, dir + "/tb.ods");
    case TbLayout::OpeningMovementClosing:
      return WriteOpeningClosingText(books, title, dir + "/tb.txt");
  }
  return {};
}

// The period is taken as {time period, periods per year}, straight from the model's cells.
TrialBalanceSettings SettingsOf(const Model& model) {
  TrialBalanceSettings settings;
  settings.period = {model.cells[kTimePeriod].Value, model.cells[kPeriodsPerYear].Value};
  settings.numberOfShares = model.cells[kNumberOfShares].Value;
  settings.priceEarnings = model.cells[kPriceEarningsRatio].Value;
  settings.title = model.ModelTitle;
  return settings;
}

}  // namespace keldray::testing
