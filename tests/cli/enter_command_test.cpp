// keldray-cli enter with no entries or with a period, and a model file whose open is refused, run
// as a real process on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/model_document.h"
#include "files/model_file.h"
#include "model/model.h"
#include "support/cli_run.h"
#include "support/overstocked_model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

using testing::CliRun;

class EnterCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Cli("new NEW.FIN").status, 0);
    ASSERT_EQ(Cli("enter NEW.FIN M.FIN Revenue=1000 'Variable COGS=600' Debtors=200 'Fixed Assets=500' "
                  "'Equity Opening=600' data-entry=off")
                  .status,
              0);
  }
  CliRun Cli(const std::string& args) { return testing::RunCli(dir, args); }
  // The value of a cell in `show --json`'s output, as its text.
  std::string Value(const std::string& model, const std::string& name) {
    const std::string json = Cli("--json show " + model).out;
    const std::string key = "\"name\":\"" + name + "\",\"value\":";
    const auto at = json.find(key);
    if (at == std::string::npos) return "missing";
    const auto from = at + key.size();
    return json.substr(from, json.find(',', from) - from);
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir.File(name)); }

  testing::TempDir dir;
};

TEST_F(EnterCommandTest, NoEntriesRewritesTheModel) {
  const CliRun run = Cli("enter M.FIN COPY.FIN");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testing::ReadFileBytes(dir.File("COPY.FIN")), testing::ReadFileBytes(dir.File("M.FIN")));

  // A file with a section this version does not know is rewritten without it, after the warning.
  std::string image = testing::ReadFileBytes(dir.File("M.FIN"));
  image.insert(image.size() - 4, std::string("\x09\x00\x02\x00xy", 6));
  testing::WriteFileBytes(dir.File("OLD.FIN"), image);
  const CliRun old = Cli("enter OLD.FIN CLEAN.FIN");
  EXPECT_EQ(old.status, 1);
  EXPECT_EQ(old.err, "Keldray: If you SAVE this file some information may be lost.\n");
  EXPECT_EQ(testing::ReadFileBytes(dir.File("CLEAN.FIN")), testing::ReadFileBytes(dir.File("M.FIN")));

  EXPECT_EQ(Cli("enter M.FIN").status, 2);
}

TEST_F(EnterCommandTest, PeriodDoesWhatTheTimePeriodDialogsOkDoes) {
  const struct {
    const char* entry;
    const char* length;
    const char* periodsPerYear;
    const char* days;
  } cases[] = {
      {"period=6:months", "6", "12", "182.5"},      {"period=13:Weeks", "13", "52", "91"},
      {"period=25:YEARS", "25", "1", "9125"},       {"period=30:days", "30", "365", "30"},
      {"period=1.5:months", "1.5", "12", "45.625"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const CliRun run = Cli(std::string("enter M.FIN OUT.FIN ") + c.entry);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Value("OUT.FIN", "Time Period"), c.length);
    EXPECT_EQ(Value("OUT.FIN", "Periods/Year"), c.periodsPerYear);
    EXPECT_EQ(Value("OUT.FIN", "Days"), c.days);
  }
  // The model follows: Debtors days stand and the debtors are worked out for the new period.
  ASSERT_EQ(Cli("enter M.FIN HALF.FIN period=6:months").status, 0);
  EXPECT_EQ(Value("HALF.FIN", "Debtors days"), Value("M.FIN", "Debtors days"));
  EXPECT_NE(Value("HALF.FIN", "Debtors"), Value("M.FIN", "Debtors"));
  // And a figure typed after it is a figure of that period.
  ASSERT_EQ(Cli("enter M.FIN NEXT.FIN period=3:months 'Fixed COGS=25'").status, 0);
  EXPECT_EQ(Value("NEXT.FIN", "Fixed COGS"), "25");
  EXPECT_EQ(Value("NEXT.FIN", "Time Period"), "3");
}

TEST_F(EnterCommandTest, APeriodTheDialogWouldNotTakeIsRefused) {
  const std::string limits = ": a period runs 1 to 9999 units and 1 to 9125 days, in whole days\n";
  const struct {
    const char* entry;
    int status;
    std::string err;
  } cases[] = {
      {"period=10.4:days", 1, "keldray-cli: the Time Period dialog does not take 10.4 days" + limits},
      {"period=9999:weeks", 1, "keldray-cli: the Time Period dialog does not take 9999 weeks" + limits},
      {"period=26:years", 1, "keldray-cli: the Time Period dialog does not take 26 years" + limits},
      {"period=0:months", 1, "keldray-cli: the Time Period dialog does not take 0 months" + limits},
      {"period=1.555:months", 1, "keldray-cli: Time Period does not take 1.555\n"},
      {"period=6:fortnights", 2,
       "keldray-cli: 'period=6:fortnights' is not CELL=VALUE, period=N:UNIT or data-entry=on|off\n"},
      {"period=6", 2, "keldray-cli: 'period=6' is not CELL=VALUE, period=N:UNIT or data-entry=on|off\n"},
      {"period=:days", 2, "keldray-cli: 'period=:days' is not CELL=VALUE, period=N:UNIT or data-entry=on|off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const CliRun run = Cli(std::string("enter M.FIN OUT.FIN ") + c.entry);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status == 1) {
      // The rest of the command stands: the model is written with its period as it was.
      EXPECT_EQ(testing::ReadFileBytes(dir.File("OUT.FIN")), testing::ReadFileBytes(dir.File("M.FIN")));
    } else {
      EXPECT_FALSE(Exists("OUT.FIN"));
    }
    std::filesystem::remove(dir.File("OUT.FIN"));
  }
}

TEST_F(EnterCommandTest, AModelThatFailsItsRecalculationIsRefusedNotZeroed) {
  testing::RecordingHost host;
  testing::WriteFileBytes(dir.File("STOCK.FIN"), testing::OverstockedModelFile(host));
  const std::string message =
      "Keldray: Revenue of 1,000 would cause Inventory days to reach an unacceptable value.\n"
      "Inventory days depends on Finished Goods days, Raw Materials days and Work In "
      "Progress days.\n";
  const struct {
    const char* args;
    const char* output;
  } cases[] = {
      {"show STOCK.FIN", nullptr},
      {"--json show STOCK.FIN", nullptr},
      {"enter STOCK.FIN OUT.FIN", "OUT.FIN"},
      {"export STOCK.FIN OUT.TXT", "OUT.TXT"},
      {"rollover STOCK.FIN OUT.FIN", "OUT.FIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, message);
    if (c.output) {
      EXPECT_FALSE(Exists(c.output));
    }
  }
}

TEST_F(EnterCommandTest, ARolloverThatFailsItsRecalculationWritesNothing) {
  testing::RecordingHost host;
  // Saved in Data Entry Mode the file opens; the rollover's recalculation stops on the same cell.
  testing::WriteFileBytes(dir.File("STOCK.FIN"), testing::OverstockedModelFile(host, true));
  const CliRun run = Cli("rollover STOCK.FIN OUT.FIN");
  EXPECT_EQ(run.status, 2);  // nothing to write
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Keldray: Revenue of 1,000 would cause Inventory days to reach an unacceptable value.\n"
            "Inventory days depends on Finished Goods days, Raw Materials days and Work In "
            "Progress days.\n");
  EXPECT_FALSE(Exists("OUT.FIN"));
}

TEST_F(EnterCommandTest, AModelsLinksAreKeptAndAnEntryEndsItsCellsLink) {
  testing::RecordingHost host;
  Model model(host);
  ASSERT_EQ(OpenModelImage(model, dir.File("M.FIN"), testing::ReadFileBytes(dir.File("M.FIN"))), OpenResult::Opened);
  model.Links = {{kRevenue, "/home/me/actuals.ods", "Sheet1", 3, 1, 1000, {}},
                 {kDebtors, "/home/me/actuals.ods", "Sheet1", 9, 1, 200, {}}};
  testing::WriteFileBytes(dir.File("L.FIN"), EncodeModelFile(model));

  // The command line reads no spreadsheet and asks nothing: the links stay as saved.
  const CliRun show = Cli("show L.FIN");
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.err, "");
  ASSERT_EQ(Cli("enter L.FIN COPY.FIN").status, 0);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("COPY.FIN")), testing::ReadFileBytes(dir.File("L.FIN")));

  // An entry is typing into the box: its link ends, the other stays.
  const CliRun entered = Cli("enter L.FIN E.FIN Revenue=1200");
  EXPECT_EQ(entered.status, 0) << entered.err;
  const ModelFileRead read = DecodeModelFile(testing::ReadFileBytes(dir.File("E.FIN")));
  ASSERT_EQ(read.contents.links.size(), 1u);
  EXPECT_EQ(read.contents.links[0].first, model.cells[kDebtors].FileNumber);
}

}  // namespace
}  // namespace keldray
