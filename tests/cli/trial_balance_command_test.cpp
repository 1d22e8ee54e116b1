// keldray-cli trial-balance run as a real process over the shipped vocabulary: its exit statuses,
// its JSON, the mapping file kept and used again, and files that are not what they should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/model_document.h"
#include "model/model.h"
#include "support/cli_run.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "support/trial_balance_books.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// Every Cli call runs trial-balance with the shipped profile found through KELDRAY_DATA, its path
// quoted in case it has spaces. Write returns the full path of the file it wrote.
class TrialBalanceCommandTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::string& args) {
    return testing::RunCli(dir, "--profile '" + std::string(KELDRAY_DATA) + "/KELDRAY.INI' trial-balance " + args);
  }
  std::string Write(const std::string& name, const std::string& text) {
    testing::WriteFileBytes(dir.File(name), text);
    return dir.File(name);
  }
  testing::TempDir dir;
};

// Debits of 50,000 + 12,000 + 3,000 + 60,000 + 24,000 = 149,000 equal credits of 9,000 + 40,000 +
// 100,000. Amounts with thousands separators are quoted so that their commas are not read as
// column breaks, and the empty field marks the other side.
constexpr const char* kSure =
    "Code,Account Name,Debit,Credit\n"
    "0030,Plant and machinery,\"50,000.00\",\n"
    "1100,Trade debtors,\"12,000.00\",\n"
    "1200,Bank current account,\"3,000.00\",\n"
    "2100,Trade creditors,,\"9,000.00\"\n"
    "3000,Share capital,,\"40,000.00\"\n"
    "4000,Turnover,,\"100,000.00\"\n"
    "5000,Materials purchased,\"60,000.00\",\n"
    "7000,Rent and rates,\"24,000.00\",\n";

TEST_F(TrialBalanceCommandTest, ASureMappingBuildsTheModelAndSaysSoInJson) {
  // This run happens before tb.csv exists; its status is checked at the end.
  const CliRun run = Cli("tb.csv out.fin --json");
  Write("tb.csv", kSure);
  const CliRun built = Cli("tb.csv out.fin --json");
  ASSERT_EQ(built.status, 0) << built.err << built.out;
  EXPECT_EQ(built.err, "");
  // Credits come out as negative amounts: Turnover's 100,000 credit is -100000, mapped to cell 9,
  // Revenue.
  EXPECT_NE(built.out.find("{\"code\":\"4000\",\"name\":\"Turnover\",\"amount\":-100000,\"cell\":9,\"field\":"
                           "\"Revenue\",\"confidence\":"),
            std::string::npos)
      << built.out;
  EXPECT_NE(built.out.find("\"totals\":{\"debit\":149000,\"credit\":149000,\"difference\":0}"), std::string::npos);
  // The file gives no opening balances, so opening net debt is -3,000, the bank balance shown as
  // negative debt, and the "how" text gives the reason.
  EXPECT_NE(built.out.find("{\"cell\":44,\"name\":\"Net Debt Opening\",\"value\":-3000,\"how\":\"the file gives no "
                           "opening balances"),
            std::string::npos);
  EXPECT_NE(built.out.find("\"unmapped\":[]"), std::string::npos);
  EXPECT_NE(built.out.find("\"model\":\"out.fin\"}"), std::string::npos);

  testing::RecordingHost host;
  Model model(host);
  // NewModel runs first, so the model has its cells before the file is opened into it.
  NewModel(model);
  ASSERT_EQ(OpenModelFile(model, dir.File("out.fin")), OpenResult::Opened);
  EXPECT_FALSE(model.DataEntryMode);
  EXPECT_DOUBLE_EQ(model.cells[kRevenue].Value, 100000);
  // Net income of 16,000 is turnover of 100,000 less materials of 60,000 and rent of 24,000;
  // closing equity of 56,000 is share capital of 40,000 plus that.
  EXPECT_DOUBLE_EQ(model.cells[kNetIncome].Value, 16000);
  EXPECT_DOUBLE_EQ(model.cells[kEquityClosing].Value, 56000);
  EXPECT_DOUBLE_EQ(model.cells[kNetDebtClosing].Value, -3000);
  EXPECT_EQ(run.status, 2);  // before the file was there
}

TEST_F(TrialBalanceCommandTest, GuessesWaitForAPersonOrForAcceptBest) {
  // Stock and its adjustment add 4,000 to each side, so the file still balances, but the name of
  // the STK line gives no sure field.
  Write("tb.csv", std::string(kSure) + "1001,Stock,\"4,000.00\",\nSTK,Stock take adjustment,,\"4,000.00\"\n");
  const CliRun refused = Cli("tb.csv out.fin");
  // Without --accept-best, an unsure line stops the build with status 2 and nothing is written.
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("need their field confirmed"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("STK Stock take adjustment"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir.File("out.fin")));

  const CliRun accepted = Cli("tb.csv out.fin --accept-best --save-map map.csv");
  // Accepting the guesses builds the model but ends with status 1, and --save-map writes out the
  // mapping that was used.
  EXPECT_EQ(accepted.status, 1) << accepted.err;
  EXPECT_TRUE(fs::exists(dir.File("out.fin")));
  const std::string map = testing::ReadFileBytes(dir.File("map.csv"));
  EXPECT_NE(map.find("\"STK\",\"Stock take adjustment\","), std::string::npos) << map;

  // The person corrects one line of the map; next period needs no review and no guess.
  std::string corrected = map;
  const std::size_t line = corrected.find("\"STK\",\"Stock take adjustment\",");
  // Map lines end in CR LF; this replaces the STK line, up to its CR, with one that names Variable
  // COGS.
  corrected.replace(line, corrected.find('\r', line) - line, "\"STK\",\"Stock take adjustment\",\"Variable COGS\"");
  Write("map.csv", corrected);
  // The same map.csv is read and then written again. The corrected line is now confirmed, with
  // confidence 1.00, so the run ends with status 0.
  const CliRun mapped = Cli("tb.csv again.fin --map map.csv --save-map map.csv --json");
  EXPECT_EQ(mapped.status, 0) << mapped.err;
  EXPECT_NE(mapped.out.find("\"name\":\"Stock take adjustment\",\"amount\":-4000,\"cell\":11,\"field\":"
                            "\"Variable COGS\",\"confidence\":1.00,\"confirmed\":true"),
            std::string::npos)
      << mapped.out;
  EXPECT_NE(testing::ReadFileBytes(dir.File("map.csv")).find("\"Stock take adjustment\",\"Variable COGS\""),
            std::string::npos);
}

TEST_F(TrialBalanceCommandTest, ATrialBalanceThatDoesNotBalanceIsBuiltAfterAWarning) {
  // Suspense adds a 1,500.00 debit and Sales a 2,000.50 credit, so credits exceed debits by
  // 500.50, and Suspense matches no field.
  Write("tb.csv", std::string(kSure) + "9999,Suspense,\"1,500.00\",\n4010,Sales,,\"2,000.50\"\n");
  const CliRun run = Cli("tb.csv out.fin --json --accept-best");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("The trial balance does not balance: the credits exceed the debits by 500.50. The "
                         "difference is in Net Debt Closing."),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("1 account belongs to no field (Suspense): its balance of 1,500.00"), std::string::npos);
  EXPECT_NE(run.out.find("\"unmapped\":[{\"code\":\"9999\",\"name\":\"Suspense\",\"amount\":1500}]"),
            std::string::npos);
  // The difference is debits less credits: 150,500 - 151,000.50 = -500.5.
  EXPECT_NE(run.out.find("\"difference\":-500.5"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.File("out.fin")));
}

TEST_F(TrialBalanceCommandTest, WhatCannotBeReadOrWrittenEndsWithItsMessageAndStatus) {
  Write("tb.csv", kSure);
  Write("letter.csv", "Dear Sir,\nPlease find our invoice enclosed.\n");
  Write("names.csv", "Account Name,Notes\nBank,at the branch\n");
  // Each case must end with its status and a message containing its text; writing the output over
  // the input file is refused as well.
  const struct {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"letter.csv out.fin", 2, "does not look like a trial balance"},
      {"names.csv out.fin", 2, "not their amounts"},
      {"missing.csv out.fin", 2, "no such file"},
      {"tb.csv tb.csv", 2, "tb.csv"},
      {"tb.csv out.fin --map missing.csv", 2, "missing.csv"},
      {"tb.csv no/such/folder/out.fin", 3, "out.fin"},
      {"tb.csv out.fin --wrong", 2, "usage: trial-balance"},
  };
  // No out.fin may appear in the test folder after any case, even where the failure is only about
  // arguments.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("out.fin")));
  }
}

TEST_F(TrialBalanceCommandTest, ATenMegabyteTrialBalanceIsReadWhole) {
  // Ten thousand accounts with long descriptions, and a notes column packages add.
  std::string text = "Code,Account Name,Notes,Debit,Credit\n";
  // Each of the 10,000 lines carries 1,060 characters of notes, so the file passes 10 MiB; codes
  // repeat every 1,000 lines while names stay distinct.
  const std::string notes(1060, 'n');
  for (int i = 0; i < 5000; ++i) {
    text += std::to_string(7000 + i % 1000) + ",Office expenses " + std::to_string(i) + "," + notes + ",1.00,\n";
    text += std::to_string(4000 + i % 1000) + ",Turnover " + std::to_string(i) + "," + notes + ",,1.00\n";
  }
  // 10u << 20 is 10,485,760 bytes.
  ASSERT_GE(text.size(), 10u << 20);
  Write("big.csv", text);
  const CliRun run = Cli("big.csv out.fin --accept-best --json");
  // Guesses are accepted, so status 1 is allowed as long as the model is built.
  EXPECT_LE(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("\"totals\":{\"debit\":5000,\"credit\":5000,\"difference\":0}"), std::string::npos);
  // The last account written appears in the output, which shows the whole file was read.
  EXPECT_NE(run.out.find("\"name\":\"Turnover 4999\""), std::string::npos);

  // Beyond the reader's limit, the message names it and nothing is written.
  text.append(7u << 20, ' ');
  Write("huge.csv", text);
  const CliRun huge = Cli("huge.csv huge.fin");
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.err.find("too large"), std::string::npos) << huge.err;
  EXPECT_FALSE(fs::exists(dir.File("huge.fin")));
}

// Books taken from the shipped SAMPLE1.FIN are written in every listed layout and built again, and
// five headline cells must come within 0.01 of the sample. out.fin is overwritten on each pass,
// and each pass opens it into a fresh model.
TEST_F(TrialBalanceCommandTest, EveryLayoutGoesThroughTheCommand) {
  testing::RecordingHost host;
  Model sample(host);
  NewModel(sample);
  ASSERT_EQ(OpenModelFile(sample, std::string(KELDRAY_DATA) + "/SAMPLE1.FIN"), OpenResult::Opened);
  for (const testing::TbLayout layout : testing::kTbLayouts) {
    SCOPED_TRACE(testing::LayoutName(layout));
    const std::string tb = testing::WriteTrialBalance(testing::BooksOf(sample), layout, dir.Path());
    const CliRun run = Cli("'" + tb + "' out.fin");
    EXPECT_EQ(run.status, 0) << run.err;
    testing::RecordingHost builtHost;
    Model built(builtHost);
    NewModel(built);
    ASSERT_EQ(OpenModelFile(built, dir.File("out.fin")), OpenResult::Opened);
    for (const int cell : {kRevenue, kNetIncome, kEquityClosing, kNetDebtClosing, kNetAssets}) {
      EXPECT_NEAR(built.cells[cell].Value, sample.cells[cell].Value, 0.01);
    }
  }
}

}  // namespace
}  // namespace keldray
