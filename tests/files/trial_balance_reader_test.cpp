// Trial balances as packages and people really leave them: title blocks, headings, subtotals,
// amounts printed every way, columns named every way, and files that are no trial balance at all.
#include <gtest/gtest.h>

#include <string>

#include "files/account_map.h"
#include "files/figure_text.h"
#include "files/trial_balance.h"
#include "model/cell_table.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

TrialBalanceRead ReadCsvText(const std::string& text) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("tb.csv"), text);
  return ReadTrialBalanceFile(dir.File("tb.csv"));
}

// Each printed form is paired with the signed value it must give: a debit, or no marker, is
// positive, and a credit is negative. A side word may come before or after the figure, with or
// without a space, and in either case. Brackets and a trailing minus also make the figure
// negative, and a currency sign in front is passed over. "Cr (40)" gives -40, not +40: the bracket
// and the Cr mark one credit, not two sign changes.
TEST(TrialBalanceReaderTest, ReadsBalancesAsLedgersPrintThem) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1,234.56 Dr", 1234.56}, {"1,234.56 Cr", -1234.56}, {"1,234.56CR", -1234.56},
               {"Dr 40", 40},            {"Cr (40)", -40},          {"(1,234.56)", -1234.56},
               {"1,234.56-", -1234.56},  {"\xC2\xA3" "12.00 Cr", -12}, {"12", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(ReadBalanceFigure(c.text).has_value());
    EXPECT_DOUBLE_EQ(*ReadBalanceFigure(c.text), c.value);
  }
  // These are refused rather than guessed at: a side marker with no figure, two markers that
  // contradict each other, a side spelled out as a word, and a marker with a letter too many.
  for (const char* text : {"Dr", "Cr", "12 Dr Cr", "Credit 12", "12 Crr"}) {
    EXPECT_FALSE(ReadBalanceFigure(text).has_value()) << text;
  }
}

// Each field holds the zero-based index of the column expected for that role, or -1 where the
// header has none. "Account" is taken as the code when a name column follows it, but as the name
// in "Account,Type,Balance". "Closing Balance" is the balance, "Opening Balance" is kept apart,
// and "Movement" is not used. In the semicolon-separated header the YTD pair (4, 5) is chosen over
// the period pair.
TEST(TrialBalanceReaderTest, FindsTheColumnsByTheirUsualNames) {
  const struct {
    const char* header;
    int code, name, debit, credit, balance, opening;
  } cases[] = {
      {"Code,Account Name,Debit,Credit", 0, 1, 2, 3, -1, -1},
      {"N/C,Name,Selected Period Debit,Selected Period Credit", 0, 1, 2, 3, -1, -1},
      {"Account,Description,Dr,Cr", 0, 1, 2, 3, -1, -1},
      {"Account,Type,Balance", -1, 0, -1, -1, 2, -1},
      {"Account Number,Account Name,Opening Balance,Movement,Closing Balance", 0, 1, -1, -1, 4, 2},
      {"Nominal,Title,Net", 0, 1, -1, -1, 2, -1},
      {"A/C No;Details;Period Debit;Period Credit;YTD Debit;YTD Credit", 0, 1, 4, 5, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    testing::TempDir dir;
    // Only the header line is written, so the columns are found from the header alone, with no
    // account rows below it.
    testing::WriteFileBytes(dir.File("h.csv"), std::string(c.header) + "\n");
    const WorkbookRead book = ReadWorkbook(dir.File("h.csv"));
    ASSERT_TRUE(book.ok());
    const std::optional<TrialBalanceColumns> found = FindTrialBalanceColumns(book.workbook.sheets[0]);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->code, c.code);
    EXPECT_EQ(found->name, c.name);
    EXPECT_EQ(found->debit, c.debit);
    EXPECT_EQ(found->credit, c.credit);
    EXPECT_EQ(found->balance, c.balance);
    EXPECT_EQ(found->opening, c.opening);
  }
}

TEST(TrialBalanceReaderTest, SkipsTitlesHeadingsSubtotalsAndTotalsButNoAccount) {
  const TrialBalanceRead read = ReadCsvText(
      "Harbour Lane Bakery Ltd\n"
      "Trial Balance as at 31 March 2025\n"
      "\n"
      "Code,Name,Debit,Credit\n"
      "Fixed Assets,,,\n"
      "0030,Plant and machinery,\"12,500.00\",\n"
      "0031,Accumulated depreciation,,\"(2,500.00)\"\n"
      ",Sub-total,\"12,500.00\",\"2,500.00\"\n"
      "4000,Sales,,\"80,000.00\"\n"
      "4000,Sales,,10.00\n"
      "4001,Sales,-,\"1,000.00\"\n"
      "5000,Purchases,\"70,010.00\",\n"
      "9998,Total Suspense,,\n"
      "1200,Bank,n/a,\n"
      ",TOTAL,\"82,510.00\",\"82,510.00\"\n"
      "Printed 01/04/2025 by the accounts office\n");
  // The account list is checked in file order, so the reader keeps the rows' order.
  ASSERT_TRUE(read.ok()) << read.error;
  const auto& a = read.balance.accounts;
  // Six accounts are read: 0030, 0031, both 4000 lines, 4001 and 5000. The title lines, the blank
  // line, the "Fixed Assets" heading, the subtotal and TOTAL rows with no code, and the 9998 line
  // with no amounts all yield nothing. Of these, only the n/a line is reported as skipped.
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a[0].code, "0030");
  EXPECT_DOUBLE_EQ(a[0].amount, 12500);
  // A bracketed credit is still a credit: the column says the side.
  EXPECT_DOUBLE_EQ(a[1].amount, 2500);
  // The same name twice under one code, and under two codes: every line is an account.
  EXPECT_EQ(a[2].name, "Sales");
  EXPECT_EQ(a[3].name, "Sales");
  EXPECT_EQ(a[4].code, "4001");
  // A lone "-" in the debit column counts as no debit, so the 1,000.00 in the credit column gives
  // -1000.
  EXPECT_DOUBLE_EQ(a[4].amount, -1000);
  EXPECT_EQ(a[5].name, "Purchases");
  // The unreadable amount is reported, not dropped unseen.
  ASSERT_EQ(read.balance.skipped.size(), 1u);
  EXPECT_NE(read.balance.skipped[0].why.find("'n/a' is not an amount"), std::string::npos);
  // Row 14 is the 1-based line of the file, counting the two title lines and the blank line above
  // the header.
  EXPECT_NE(read.balance.skipped[0].why.find("row 14"), std::string::npos);
}

// With no code column, a number at the front of the name becomes the code, whether a dash follows
// it or not. The rest of the text, trimmed, is the name. The single Balance column carries the
// sign itself.
TEST(TrialBalanceReaderTest, ACodeInFrontOfTheNameIsTheCode) {
  const TrialBalanceRead read = ReadCsvText("Account,Balance\n200 - Sales,-500\n610 Accounts Receivable,500\n");
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.balance.accounts.size(), 2u);
  EXPECT_EQ(read.balance.accounts[0].code, "200");
  EXPECT_EQ(read.balance.accounts[0].name, "Sales");
  EXPECT_EQ(read.balance.accounts[1].code, "610");
  EXPECT_EQ(read.balance.accounts[1].name, "Accounts Receivable");
}

// The message names what is missing. A header of unknown words gives "does not look like a trial
// balance", even under a "Trial Balance" title or above a name holding "account". A name column
// with no amount columns gives "not their amounts". Amounts with no names give "not the accounts'
// names". A header with nothing under it, and an empty file, each get their own message.
TEST(TrialBalanceReaderTest, SaysWhatIsMissingFromAFileThatIsNoTrialBalance) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"Invoice,Date,Customer\nINV-001,01/02/2025,Mill Lane Stores\n", "does not look like a trial balance"},
      {"Name,Address,Phone\nAda,1 Mill Lane,0123\n", "not their amounts"},
      {"Account Name,Notes\nBank,kept at the branch\n", "not their amounts"},
      {"Code,Debit,Credit\n1200,5,\n", "not the accounts' names"},
      {"Trial Balance\nLedger,Text,Left,Right\n4000,Sales,,5\n", "does not look like a trial balance"},
      {"Ledger,Text,Left,Right\n1200,Bank current account,\"15,000.00\",\n", "does not look like a trial balance"},
      {"Code,Name,Debit,Credit\n", "No accounts were found under the header in row 1"},
      {"", "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TrialBalanceRead read = ReadCsvText(c.text);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
  }
}

// When a read sets layoutUnclear, GuessTrialBalanceColumns proposes where the header is and which
// columns hold which role, for a person to confirm. headerRow is zero-based. In the first case,
// row 0 is the title, row 1 is blank and row 2 is the header. There only Name is known, so debit
// and credit stay -1.
TEST(TrialBalanceReaderTest, GuessesWhereAPersonSayingWhichColumnIsWhichStarts) {
  const struct {
    const char* text;
    std::uint32_t headerRow;
    int name, debit, credit;
  } cases[] = {
      // The row that names some of the columns, with them.
      {"Harbour Lane Bakery\n\nName,Left,Right\nBank,5,\n", 2, 0, -1, -1},
      {"Code,Debit,Credit\n1200,5,\n", 0, -1, 1, 2},
      // Headings in words not known here, under a title.
      {"Harbour Lane Bakery\nYear to 31 December\nLedger,Text,Left,Right\n4000,Sales,,\"90,000.00\"\n", 2, -1, -1, -1},
      // A title is no header, even one that says "balance".
      {"Trial Balance\nLedger,Text,Left,Right\n4000,Sales,,5\n", 1, -1, -1, -1},
      // An account with "account" in its name is no header.
      {"Ledger,Text,Left,Right\n1200,Bank current account,\"15,000.00\",\n", 0, -1, -1, -1},
      // Amounts are no headings: without any, the first row.
      {"Sales,\"90,000.00\"\nRent,\"(1,000.00)\"\n", 0, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TrialBalanceRead read = ReadCsvText(c.text);
    // The failed read still carries the workbook it parsed, so the guess works on that sheet
    // without reading the file a second time.
    ASSERT_TRUE(read.layoutUnclear) << read.error;
    const TrialBalanceColumns guess = GuessTrialBalanceColumns(read.workbook.sheets.at(0));
    EXPECT_EQ(guess.headerRow, c.headerRow);
    EXPECT_EQ(guess.name, c.name);
    EXPECT_EQ(guess.debit, c.debit);
    EXPECT_EQ(guess.credit, c.credit);
  }

  // A debit column without its credit column is no amount: the balance is.
  const TrialBalanceRead read = ReadCsvText("Ledger,Text,Left,Right\n4000,Sales,7,-90\n");
  TrialBalanceColumns chosen;
  chosen.name = 1;
  chosen.debit = 2;
  chosen.balance = 3;
  const TrialBalance tb = ReadTrialBalance(read.workbook.sheets.at(0), chosen);
  ASSERT_EQ(tb.accounts.size(), 1u);
  EXPECT_DOUBLE_EQ(tb.accounts[0].amount, -90);
}

TEST(TrialBalanceReaderTest, RefusesAnOldStyleWorkbookWithTheReadersWords) {
  testing::TempDir dir;
  // The compound-document signature an .xls begins with.
  testing::WriteFileBytes(dir.File("tb.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(512, '\0'));
  const TrialBalanceRead read = ReadTrialBalanceFile(dir.File("tb.xls"));
  ASSERT_FALSE(read.ok());
  // The refusal names .xlsx, pointing the person to a format that can be read.
  EXPECT_NE(read.error.find(".xlsx"), std::string::npos) << read.error;
}

// An account's field is kept through a write and read of the map file. A -1 field is stored as an
// entry, so Find returns -1 rather than nothing. An empty code is keyed by the name alone. The
// name with quotes and a comma checks the file's quoting. The lookup ignores case and surrounding
// spaces in the name, but the code must match exactly.
TEST(AccountMapTest, KeepsEachAccountsFieldByCodeAndNameThroughItsFile) {
  CellTable cells;
  BuildCellTable(cells);
  AccountMap map;
  map.Set("4000", "Sales - \"export\", EU", kRevenue);
  map.Set("9999", "Suspense", -1);
  map.Set("", "Petty cash", kNetDebtOpening);
  testing::TempDir dir;
  ASSERT_TRUE(WriteAccountMap(dir.File("map.csv"), map, cells).ok);
  const AccountMapRead read = ReadAccountMap(dir.File("map.csv"), cells);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.map.Size(), 3u);
  EXPECT_EQ(read.map.Find("4000", "  sales - \"EXPORT\", eu "), kRevenue);
  EXPECT_EQ(read.map.Find("9999", "Suspense"), -1);
  EXPECT_EQ(read.map.Find("", "Petty cash"), kNetDebtOpening);
  // Another code is another account.
  EXPECT_FALSE(read.map.Find("4001", "Sales - \"export\", EU").has_value());

  // ReadAccountMapBytes parses text directly. An unknown field is reported by its text, and a
  // header of unknown columns is refused.
  const AccountMapRead wrong = ReadAccountMapBytes("Code,Account,Field\n4000,Sales,Gross Profit\n", cells);
  EXPECT_NE(wrong.error.find("'Gross Profit' is not a field an account can go in"), std::string::npos);
  EXPECT_FALSE(ReadAccountMapBytes("a,b,c\n", cells).ok());
}

}  // namespace
}  // namespace keldray
