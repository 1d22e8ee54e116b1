/*
 * Tests the import profile. ParseImportEntry reads one profile value into a label, a cell number,
 * a code and a group. LoadImportProfile reads the K0, K1 and following entries of a named INI
 * section into an ImportProfile, keeps the profile it last loaded, and warns through the host when
 * a profile yields no entries. MatchImportLine finds the entry a line falls under within the
 * current group. PrepareImportLine, ParseLineNumbers and LeadingNumber trim a line and read its
 * figures.
 */
#include "files/import_profile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

TEST(ImportEntry, ValuesOfTheProfileGrammar) {
  struct Case {
    const char* value;
    bool read;
    const char* label;
    int number;
    ImportCode code;
    int group;
  };
  const Case cases[] = {
      {"\"Revenue\",55,S", true, "Revenue", 55, ImportCode::Set, 0},
      {"\"Sales*\",55", true, "Sales*", 55, ImportCode::Add, 0},
      {"xSales\",55", true, "Sales", 55, ImportCode::Add, 0},  // any first character opens the label
      {"\"Heading*\",3,K,2", true, "Heading*", 3, ImportCode::Group, 2},
      {"\"Creditors\",44,,3", true, "Creditors", 44, ImportCode::Add, 3},  // empty code, still a group
      {"\"Cost\",10,p", true, "Cost", 10, ImportCode::AddBeforeLast, 0},
      {"\"Cost\",10,minus", true, "Cost", 10, ImportCode::SubtractBeforeLast, 0},
      {"\"Loan\",42,F,1", true, "Loan", 42, ImportCode::Funding, 1},
      {"\"Bank\",40,-", true, "Bank", 40, ImportCode::Subtract, 0},
      {"\"Tax\",64,Q,7", true, "Tax", 64, ImportCode::Add, 7},  // unknown code adds
      {"\"Debtors\", 15 ,S", true, "Debtors", 15, ImportCode::Set, 0},
      {"\"A, B\",5.6,S,-3.5", true, "A, B", 6, ImportCode::Set, -4},  // halves round away from zero
      {"\"Say \"hi\"\",7", true, "Say \"hi\"", 7, ImportCode::Add, 0},
      {"\",9", true, "", 9, ImportCode::Add, 0},
      {"\"Big\",99999", true, "Big", 32767, ImportCode::Add, 0},
      {"\"Word\",none", true, "Word", 0, ImportCode::Add, 0},
      {"\"Revenue\"55", false, "", 0, ImportCode::Add, 0},
      {"\"Revenue\" ,55", false, "", 0, ImportCode::Add, 0},
      {"", false, "", 0, ImportCode::Add, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto entry = ParseImportEntry(c.value);
    // Refused rows stop here, so their remaining columns are never compared.
    ASSERT_EQ(entry.has_value(), c.read);
    if (!entry) continue;
    EXPECT_EQ(entry->label, c.label);
    EXPECT_EQ(entry->number, c.number);
    EXPECT_EQ(entry->code, c.code);
    EXPECT_EQ(entry->group, c.group);
  }
}

// Each test gets a fresh temporary folder. The `loaded` profile keeps its state across calls
// within one test, which the read-once and forget tests depend on.
class LoadProfileTest : public ::testing::Test {
 protected:
  void WriteIni(const std::string& text) { testing::WriteFileBytes(ini.Path(), text); }

  testing::TempDir dir;
  // The INI file exists only once WriteIni has written it. The last test removes it to check the
  // no-file case.
  Profile ini{dir.File("KELDRAY.INI")};
  testing::RecordingHost host;
  ImportProfile loaded;
};

TEST_F(LoadProfileTest, ReadsEntriesUpToTheFirstThatIsNotOne) {
  // K2 has no comma after its closing quote, so reading stops there and the well-formed K3 is
  // never reached. K0 of [Other] is not taken, since it belongs to another section. CRLF line ends
  // are read like plain ones.
  WriteIni(
      "[Fundvale]\r\nK0=\"Sales*\",55\r\nK1=\"Rent\",26,P\r\nK2=\"Broken\" 3\r\nK3=\"Never\",9\r\n"
      "[Other]\r\nK0=\"Elsewhere\",1\r\n");
  ASSERT_TRUE(LoadImportProfile(loaded, ini, host, "Fundvale"));
  EXPECT_EQ(loaded.name, "Fundvale");
  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[1].label, "Rent");
  EXPECT_EQ(loaded.entries[1].code, ImportCode::AddBeforeLast);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(LoadProfileTest, TakesAtMostAHundredEntries) {
  std::string text = "[Long]\n";
  for (int k = 0; k < 120; ++k) text += "K" + std::to_string(k) + "=\"Line " + std::to_string(k) + "\",55\n";
  WriteIni(text);
  ASSERT_TRUE(LoadImportProfile(loaded, ini, host, "Long"));
  ASSERT_EQ(loaded.entries.size(), 100u);
  EXPECT_EQ(loaded.entries.back().label, "Line 99");
}

TEST_F(LoadProfileTest, TheSameProfileIsReadOnce) {
  WriteIni("[Brackle]\nK0=\"Turnover\",55,P\n[Ledgrix]\nK0=\"Income:*\",55,-\n");
  ASSERT_TRUE(LoadImportProfile(loaded, ini, host, "Brackle"));

  WriteIni("[Brackle]\nK0=\"Sales\",55\n[Ledgrix]\nK0=\"Fees\",55\n");
  // The file has changed, but the name equals loaded.name apart from case, so the earlier entries
  // are served without reading the file again.
  ASSERT_TRUE(LoadImportProfile(loaded, ini, host, "BRACKLE"));  // the name in any case
  ASSERT_EQ(loaded.entries.size(), 1u);
  EXPECT_EQ(loaded.entries[0].label, "Turnover");  // as loaded before the file changed

  // A different name reads the file afresh and sees the changed Ledgrix text.
  ASSERT_TRUE(LoadImportProfile(loaded, ini, host, "Ledgrix"));  // another profile is read afresh
  EXPECT_EQ(loaded.name, "Ledgrix");
  EXPECT_EQ(loaded.entries[0].label, "Fees");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(LoadProfileTest, AProfileWithoutEntriesIsReportedAndForgotten) {
  const std::string message =
      " is not properly defined in your KELDRAY.INI file. You may need to re-install your software.";
  // Empty has a K0 that does not parse, so it yields no entries, just like a name that has no
  // section.
  WriteIni("[Fundvale]\nK0=\"Sales\",55\n[Empty]\nK0=no entry\n");
  ASSERT_TRUE(LoadImportProfile(loaded, ini, host, "Fundvale"));

  for (const char* name : {"Empty", "Missing", "Empty"}) {
    SCOPED_TRACE(name);
    host.messages.clear();
    EXPECT_FALSE(LoadImportProfile(loaded, ini, host, name));
    ASSERT_EQ(host.messages.size(), 1u);  // a failed name is not remembered: each try reads again
    EXPECT_EQ(host.messages[0].title, "Keldray");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(host.messages[0].text, name + message);
    // The first failure also drops the Fundvale profile loaded above, which leaves `loaded` empty.
    EXPECT_TRUE(loaded.name.empty());
    EXPECT_TRUE(loaded.entries.empty());
  }

  // The failures above cleared loaded.name, so Fundvale is not served from memory. With the file
  // gone, it is reported the same way as an undefined profile.
  std::filesystem::remove(ini.Path());
  host.messages.clear();
  EXPECT_FALSE(LoadImportProfile(loaded, ini, host, "Fundvale"));  // no file at all
  EXPECT_EQ(host.LastText(), "Fundvale" + message);
}

// A profile with two groups: Heading switches from 0 to 2, where Other feeds another cell.
ImportProfile MatchingProfile() {
  // Entries are tried in the order pushed, so the first entry a line matches wins.
  ImportProfile p;
  p.name = "Test";
  for (const char* value : {
           "\"Sales*\",55",            // Revenue, add
           "\"Sales\",55,S",           // never reached past the entry above
           "\"Rent\",99",              // no cell has number 99: the next entry serves
           "\"Rent\",26,P",            // Fixed Expenses
           "\"Other\",44",             // Other Creditors in group 0
           "\"Heading*\",2,K",         // to group 2
           "\"Other\",59,,2",          // Sundry Current Assets in group 2
           "\"Back*\",0,K,2",          // to group 0
           "\"Umsätze\",61",           // Sundry Income; letter case of accented letters too
           "\"Tot*\",21",              // Expenses
           "\"Net Debt Opening\",40",  // a label that is the start of another
       }) {
    // The dereference relies on every listed value being in the accepted grammar.
    p.entries.push_back(*ParseImportEntry(value));
  }
  return p;
}

// A label matches the start of the line in any letter case, including accented letters; "Umsatze"
// does not match "Umsätze". A label without a star must be followed by two blanks, or by a quote,
// possibly after one blank; one blank and then text fails, and so does the label alone. With a
// star anything may follow, even nothing. An entry matches only in its own group. A group entry
// returns Kind::Group with the group to switch to.
TEST(MatchImportLine, LabelsGroupsAndTheStar) {
  const ImportProfile profile = MatchingProfile();
  CellTable cells;
  BuildCellTable(cells);
  using Kind = ImportMatch::Kind;
  struct Case {
    const char* line;
    int group;
    Kind kind;
    int cellOrGroup;
    ImportCode code;
  };
  const Case cases[] = {
      {"Sales - Export 1200", 0, Kind::Cell, kRevenue, ImportCode::Add},
      {"SALES  1200", 0, Kind::Cell, kRevenue, ImportCode::Add},
      {"Sale  1200", 0, Kind::None, 0, ImportCode::Add},
      {"Rent  500  600", 0, Kind::Cell, kFixedExpenses, ImportCode::AddBeforeLast},
      {"rent\"  500", 0, Kind::Cell, kFixedExpenses, ImportCode::AddBeforeLast},
      {"Rent \"500\"", 0, Kind::Cell, kFixedExpenses, ImportCode::AddBeforeLast},
      {"Rent 500", 0, Kind::None, 0, ImportCode::Add},  // one blank and then text
      {"Rent", 0, Kind::None, 0, ImportCode::Add},      // the label and nothing after it
      {"Rental income  500", 0, Kind::None, 0, ImportCode::Add},
      {"Other  10", 0, Kind::Cell, kOtherCreditors, ImportCode::Add},
      {"Other  10", 2, Kind::Cell, kSundryCurrentAssets, ImportCode::Add},
      {"Heading for the assets", 0, Kind::Group, 2, ImportCode::Group},
      {"Heading for the assets", 2, Kind::None, 0, ImportCode::Add},  // only in its own group
      {"Back to the start", 2, Kind::Group, 0, ImportCode::Group},
      {"Rent  500", 2, Kind::None, 0, ImportCode::Add},
      {"UMSÄTZE  75", 0, Kind::Cell, kSundryIncome, ImportCode::Add},
      {"Umsatze  75", 0, Kind::None, 0, ImportCode::Add},
      {"Tot", 0, Kind::Cell, kExpenses, ImportCode::Add},  // the line ends where the star stands
      {"Totals 5", 0, Kind::Cell, kExpenses, ImportCode::Add},
      {"To", 0, Kind::None, 0, ImportCode::Add},
      {"Net Debt Opening Balance  5", 0, Kind::None, 0, ImportCode::Add},
      {"Net Debt Opening  5", 0, Kind::Cell, kNetDebtOpening, ImportCode::Add},
      {"", 0, Kind::None, 0, ImportCode::Add},
      {"\xff\xfe\x80 binary", 0, Kind::None, 0, ImportCode::Add},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The current group is passed in on each call. A Group result only reports the group that
    // later lines should be matched in.
    const ImportMatch m = MatchImportLine(profile, cells, c.line, c.group);
    ASSERT_EQ(m.kind, c.kind);
    // For None results, the cell, code and group fields are not compared.
    if (c.kind == Kind::Cell) {
      EXPECT_EQ(m.cell, c.cellOrGroup);
      EXPECT_EQ(m.code, c.code);
    }
    if (c.kind == Kind::Group) {
      EXPECT_EQ(m.group, c.cellOrGroup);
    }
  }
}

TEST(MatchImportLine, WithoutTheStarEntryTheSalesLineFeedsNothing) {
  ImportProfile profile;
  profile.entries.push_back(*ParseImportEntry("\"Sales\",55,S"));
  CellTable cells;
  BuildCellTable(cells);
  // Only the plain "Sales" entry exists, so one blank followed by "- Export" fails. The line with
  // two blanks matches and carries that entry's Set code.
  EXPECT_EQ(MatchImportLine(profile, cells, "Sales - Export 1200", 0).kind, ImportMatch::Kind::None);
  EXPECT_EQ(MatchImportLine(profile, cells, "Sales  1200", 0).code, ImportCode::Set);
}

// PrepareImportLine trims spaces from both ends, then drops one opening quote and the spaces after
// it. Tabs are kept. A line holding only a quote or only spaces becomes empty.
TEST(ImportLine, PreparedWithoutBlanksAndTheOpeningQuote) {
  struct Case {
    const char* raw;
    const char* prepared;
  };
  const Case cases[] = {
      {"   Revenue  1000   ", "Revenue  1000"},
      {"\"Revenue                                 \",              1000 ",
       "Revenue                                 \",              1000"},
      {"  \"   Revenue\",5", "Revenue\",5"},
      {"\t Revenue  5", "\t Revenue  5"},  // only blanks are trimmed
      {"\"", ""},
      {"      ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(PrepareImportLine(c.raw), c.prepared);
  }
}

// As the cases show, the first word is not read, and fields are separated at blanks, tabs and
// commas ("1,234" gives 1 and 234). Each of the last two fields is read by its leading number, and
// a field without one gives 0. Overflow clamps to plus or minus DBL_MAX, and underflow gives 0.
TEST(ParseLineNumbers, TheLastNumberAndTheOneBefore) {
  struct Case {
    const char* line;
    double last;
    double beforeLast;
  };
  const Case cases[] = {
      {"Creditors  100  250", 250, 100},
      {"Sales - Export 1200", 1200, 0},
      {"Revenue  none", 0, 0},  // "e" is numeric: the trailing word reads as 0
      {"Total  12  none", 0, 12},
      {"Sales 1,234", 234, 1},      // group marks are not understood
      {"Loss  (1200)", 1200, 0},    // nor are brackets
      {"2024 Sales  100", 100, 0},  // nothing before the label's end is read
      {"A1 2 3", 3, 2},
      {"Revenue\",              .25", .25, 0},
      {"Cell  -.5", -.5, 0},
      {"Tiny  -1.5E-07", -1.5e-7, 0},
      {"Cell  12abc", 12, 0},
      {"Cell  5-3", 5, 0},
      {"Cell  --5", 0, 0},
      {"Cell  1e999", DBL_MAX, 0},
      {"Cell  -1e999  1e-999", 0, -DBL_MAX},
      {"Cell\t7\t8", 8, 7},
      {"Item", 0, 0},
      {"", 0, 0},
      {"9", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LineNumbers n = ParseLineNumbers(c.line);
    EXPECT_EQ(n.last, c.last);
    EXPECT_EQ(n.beforeLast, c.beforeLast);
  }
}

// LeadingNumber skips leading blanks and reads an optional sign, digits with at most one point,
// and an exponent only when digits follow the E. It stops at the first character that does not
// fit, so "1E" gives 1 and "1e5e5" gives 1e5. Text with no digits gives 0, and a zero mantissa
// stays 0 even with a huge exponent.
TEST(LeadingNumber, PlainDecimalsWithSignPointAndExponent) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"  -12.5xyz", -12.5},
      {"+3", 3},
      {".5", .5},
      {"5.", 5},
      {"-", 0},
      {"E5", 0},
      {"1E", 1},
      {"1e+2", 100},
      {"2E-3", 2e-3},
      {"1e5e5", 1e5},
      {"0.000e999999", 0},
      {"abc", 0},
      {"", 0},
      {"-0.0001e-400", -0.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace keldray
