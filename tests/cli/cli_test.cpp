// keldray-cli run as a real process on real files.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

using testing::CliRun;

// Each test runs keldray-cli in a fresh temporary folder; file names are relative to it, and
// Exists looks for what a run left there.
class CliTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::string& args) { return testing::RunCli(dir, args); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir.File(name)); }

  testing::TempDir dir;
};

// new writes a blank model that show can list as text and as JSON.
TEST_F(CliTest, NewThenShow) {
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("NEW.FIN")).size(), 872u + 7);  // titled after its file

  // The text form begins with title, notes and mode, then one row per cell with its number, its
  // name padded to a column and its values; a value not yet worked out shows as dots.
  const CliRun show = Cli("show NEW.FIN");
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.err, "");
  EXPECT_NE(show.out.find("Title: NEW.FIN\nNotes: \nData Entry Mode: on\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("15  Number of Shares                                               1  1\n"),
            std::string::npos)
      << show.out;
  EXPECT_NE(show.out.find(" 9  Revenue                                                        0  . . . . . .\n"),
            std::string::npos);

  // In the JSON a cell carries both its cell index and its file number, and the two differ: Days
  // is cell 18 but file number 14.
  const CliRun json = Cli("--json show NEW.FIN");
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out.rfind("{\"title\":\"NEW.FIN\",\"notes\":\"\",\"dataEntryMode\":true,\"colourScheme\":1,", 0), 0u);
  EXPECT_NE(json.out.find("{\"cell\":18,\"fileNumber\":14,\"name\":\"Days\",\"value\":365,\"text\":\"365\"}"),
            std::string::npos);
  EXPECT_NE(json.out.find("\"cell\":83,"), std::string::npos);
}

// One enter mixes a value with a thousands separator, a name in the wrong case ('variable cogs'),
// a cell by number ('#12=100') and data-entry=off; the result is read back as JSON.
TEST_F(CliTest, EntriesInDataEntryModeThenTheCheck) {
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  // Single quotes keep names with blanks and the comma in 1,000 inside one argument.
  const CliRun enter =
      Cli("enter NEW.FIN OUT.FIN 'Revenue=1,000' 'variable cogs=600' '#12=100' 'Debtors=200' 'Fixed Assets=500' "
          "'Equity Opening=600' data-entry=off");
  EXPECT_EQ(enter.status, 0) << enter.err;
  EXPECT_EQ(enter.err, "");
  const CliRun json = Cli("--json show OUT.FIN");
  EXPECT_NE(json.out.find("\"dataEntryMode\":false"), std::string::npos);
  // 73 = 200 / 1000 × 365, Debtors over Revenue times the default Days; Gross Profit 300 = 1000 −
  // 600 − 100, with #12 being Fixed COGS (cell 12 in the target test).
  EXPECT_NE(json.out.find("\"name\":\"Debtors days\",\"value\":73,\"text\":\"73.00\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"name\":\"Gross Profit\",\"value\":300,"), std::string::npos);
}

// Refusals raised while entries are applied exit 1 yet still write OUT.FIN; the prefix of each
// message tells the program's own message ("Keldray:") from the tool's ("keldray-cli:").
TEST_F(CliTest, RefusalsAndTheirStatus) {
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  // PLAIN.FIN has data entry mode off; the third case uses NEW.FIN instead, which is still in data
  // entry mode, to draw that refusal.
  ASSERT_EQ(Cli("enter NEW.FIN PLAIN.FIN Revenue=1000 data-entry=off").status, 0);
  struct Case {
    const char* args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"enter PLAIN.FIN OUT.FIN 'Variable COGS %=500'", 1,
       "Keldray: 500.00 is greater than the maximum value of Variable COGS % which is 200.00\n"},
      {"enter PLAIN.FIN OUT.FIN 'Earnings Before Interest & Tax=200'", 1,
       "keldray-cli: Earnings Before Interest & Tax is calculated: a figure typed into it is a target; use the "
       "target command\n"},
      {"enter NEW.FIN OUT.FIN 'Debtors days=5'", 1,
       "Keldray: You cannot input Debtors days\nwhile in DATA ENTRY mode\n"},
      {"enter PLAIN.FIN OUT.FIN 'Revenue=-5'", 1, "keldray-cli: Revenue does not take -5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(Exists("OUT.FIN"));  // the command finished and wrote its result
    // Removed every round so the next case's Exists check sees only its own output.
    std::filesystem::remove(dir.File("OUT.FIN"));
  }
}

// Bad arguments and unreadable inputs exit 2 and leave no OUT.FIN, unlike the refusals above,
// which exit 1 and still write.
TEST_F(CliTest, WrongUsageAndUnreadableInputWriteNothing) {
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  testing::WriteFileBytes(dir.File("TEXT.FIN"), "not a model");
  struct Case {
    const char* args;
    const char* err;
  };
  const Case cases[] = {
      {"enter NEW.FIN OUT.FIN Nonsense=1",
       "keldray-cli: 'Nonsense=1' is not CELL=VALUE, period=N:UNIT or data-entry=on|off\n"},
      {"enter NEW.FIN OUT.FIN Revenue=abc",
       "keldray-cli: 'Revenue=abc' is not CELL=VALUE, period=N:UNIT or data-entry=on|off\n"},
      {"enter NEW.FIN OUT.FIN BASE\\ REVENUE=1", "keldray-cli: BASE REVENUE has no box to type into\n"},
      {"enter MISSING.FIN OUT.FIN Revenue=1", "Keldray: MISSING.FIN\nNo such file or directory\n"},
      {"enter TEXT.FIN OUT.FIN Revenue=1", "Keldray Error: TEXT.FIN is not recognisable as an Keldray File\n"},
      {"show", "keldray-cli: usage: show MODEL.FIN [--json]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(Exists("OUT.FIN"));
  }
  // An unknown command, and an --answer value outside its choices, are usage errors too.
  EXPECT_EQ(Cli("frobnicate").status, 2);
  EXPECT_EQ(Cli("--answer maybe show NEW.FIN").status, 2);
}

// --answer chooses the reply to a question the run asks: cancel keeps the model in data entry
// mode, while with no --answer the reply is Yes and the mode goes off; both runs exit 1.
TEST_F(CliTest, AnswerDecidesTheQuestions) {
  // Raw Materials with no Variable COGS cannot be reproduced by any Raw Materials days.
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  // Raw Materials of 50 with no Variable COGS is what makes the recalculation disagree and the
  // question come up.
  const std::string entries = "Revenue=1000 'Raw Materials=50' data-entry=off";
  const CliRun cancel = Cli("--answer cancel enter NEW.FIN OUT.FIN " + entries);
  EXPECT_EQ(cancel.status, 1);
  EXPECT_NE(cancel.err.find("Keldray: Recalculation of Raw Materials gives 0 not 50.\n"), std::string::npos)
      << cancel.err;
  EXPECT_NE(cancel.err.find("-> Cancel\n"), std::string::npos);
  EXPECT_NE(Cli("--json show OUT.FIN").out.find("\"dataEntryMode\":true"), std::string::npos);

  const CliRun yes = Cli("enter NEW.FIN OUT2.FIN " + entries);
  EXPECT_EQ(yes.status, 1);
  EXPECT_NE(yes.err.find("-> Yes\n"), std::string::npos);
  EXPECT_NE(Cli("--json show OUT2.FIN").out.find("\"dataEntryMode\":false"), std::string::npos);
}

// target lists candidate cells with score, current value, solution and what is still to go;
// --apply changes the named candidate and -o writes a model whose EBIT reaches the target.
TEST_F(CliTest, TargetListsAppliesAndRefuses) {
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  ASSERT_EQ(Cli("enter NEW.FIN M.FIN Revenue=1000 'Variable COGS=600' 'Fixed COGS=100' 'Variable Expenses=100' "
                "'Fixed Expenses=50' data-entry=off")
                .status,
            0);
  // EBIT starts at 150: 1000 − 600 − 100 − 100 − 50.
  const CliRun list = Cli("target M.FIN 'Earnings Before Interest & Tax=200'");
  EXPECT_EQ(list.status, 0) << list.err;
  // The substring runs to the second newline, so only the target line and the column header are
  // compared.
  EXPECT_EQ(list.out.substr(0, list.out.find('\n', list.out.find('\n') + 1) + 1),
            "Target: Earnings Before Interest & Tax from 150 to 200\n"
            "Score  Candidate                                         Current         Solution      Still to go\n");
  EXPECT_NE(list.out.find("  999  Revenue (Price) Increase %                           0.00             5.56"
                          "             5.56\n"),
            std::string::npos)
      << list.out;

  const CliRun json = Cli("--json target M.FIN 'Earnings Before Interest & Tax=200' --apply 'Fixed COGS' -o T.FIN");
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.rfind("{\"target\":{\"cell\":26,\"name\":\"Earnings Before Interest & Tax\",\"value\":200,"
                           "\"start\":150},\"candidates\":[{\"cell\":8,\"name\":\"Revenue (Price) Increase %\","
                           "\"score\":999,",
                           0),
            0u)
      << json.out;
  // Fixed COGS, cell 12, scores 111 from a current 100; its solution is not pinned here, only its
  // effect on T.FIN below.
  EXPECT_NE(json.out.find("{\"cell\":12,\"name\":\"Fixed COGS\",\"score\":111,\"current\":100,\"solution\":"),
            std::string::npos);
  const std::string after = Cli("--json show T.FIN").out;
  const std::string ebit = "\"name\":\"Earnings Before Interest & Tax\",\"value\":";
  const auto at = after.find(ebit);
  ASSERT_NE(at, std::string::npos);
  // stod reads the number after the name and stops at the comma that follows; 1e-9 allows for
  // rounding in the solve.
  EXPECT_NEAR(std::stod(after.substr(at + ebit.size())), 200, 1e-9);

  // NEW.FIN is still in data entry mode, so a calculated target is refused with exit 1; Fixed
  // COGS, a field that takes typed figures, is refused as a target with exit 2.
  const CliRun none = Cli("target NEW.FIN 'Return on Capital Employed %=10'");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "Keldray: You cannot input Return on Capital Employed %\nwhile in DATA ENTRY mode\n");
  EXPECT_EQ(Cli("target M.FIN 'Fixed COGS=10'").status, 2);
}

// Consolidating units adds values (Revenue 100 + 50 = 150) but keeps Days at 365; consolidating
// periods joins the models end to end: Days 730, Fixed Assets from the later model (30), Equity
// Opening from the earlier (40).
TEST_F(CliTest, ConsolidateAndRollover) {
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  ASSERT_EQ(Cli("enter NEW.FIN A.FIN Revenue=100 'Fixed Assets=50' 'Equity Opening=40' data-entry=off").status, 0);
  ASSERT_EQ(Cli("enter NEW.FIN B.FIN Revenue=50 'Fixed Assets=30' 'Equity Opening=20' data-entry=off").status, 0);

  const CliRun units = Cli("consolidate units SUM.FIN A.FIN B.FIN");
  EXPECT_EQ(units.status, 0) << units.err;
  const std::string sum = Cli("--json show SUM.FIN").out;
  EXPECT_NE(sum.find("{\"title\":\"Consolidated Model\""), std::string::npos) << sum;
  EXPECT_NE(sum.find("\"name\":\"Revenue\",\"value\":150,"), std::string::npos);
  EXPECT_NE(sum.find("\"name\":\"Days\",\"value\":365,"), std::string::npos);

  const CliRun periods = Cli("consolidate periods TWO.FIN A.FIN B.FIN");
  EXPECT_EQ(periods.status, 0) << periods.err;
  const std::string two = Cli("--json show TWO.FIN").out;
  EXPECT_NE(two.find("\"name\":\"Days\",\"value\":730,"), std::string::npos) << two;
  EXPECT_NE(two.find("\"name\":\"Fixed Assets\",\"value\":30,"), std::string::npos);
  EXPECT_NE(two.find("\"name\":\"Equity Opening\",\"value\":40,"), std::string::npos);

  testing::WriteFileBytes(dir.File("BAD.FIN"), "garbage");
  // An unreadable input after a good one is reported with exit 1; put first, it makes the run a
  // usage error, and nothing is written.
  const CliRun skipped = Cli("consolidate units PART.FIN A.FIN BAD.FIN");
  EXPECT_EQ(skipped.status, 1);
  EXPECT_EQ(skipped.err, "Keldray Error: BAD.FIN is not recognisable as an Keldray File\n");
  EXPECT_EQ(Cli("consolidate units NONE.FIN BAD.FIN A.FIN").status, 2);
  EXPECT_FALSE(Exists("NONE.FIN"));

  // 140 = A's opening equity of 40 plus its Revenue of 100, which has no costs entered against it.
  const CliRun roll = Cli("rollover A.FIN NEXT.FIN");
  EXPECT_EQ(roll.status, 0);
  EXPECT_EQ(roll.err,
            "Keldray: Rollover completed. Previous closing funding has been transferred to opening funding.\n");
  const std::string next = Cli("--json show NEXT.FIN").out;
  EXPECT_NE(next.find("{\"title\":\"Rollover\""), std::string::npos);
  EXPECT_NE(next.find("\"name\":\"Equity Opening\",\"value\":140,"), std::string::npos) << next;
}

}  // namespace
}  // namespace keldray
