// keldray-cli bridge and sensitivity, run as real processes on real files.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "files/model_document.h"
#include "support/cli_run.h"
#include "support/example_models.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

using testing::CliRun;

// Each test gets its own fixture and so its own temporary folder, which holds the two model files
// that SetUp saves; every run of the program is pointed at a profile inside that folder.
class InsightCliTest : public ::testing::Test {
 protected:
  // One Model object is saved twice, so M.FIN differs from A.FIN only in the two period cells
  // changed between the saves; the bridge case that refuses different period units depends on
  // that. If an ASSERT fails here, SetUp stops and gtest skips the test body.
  void SetUp() override {
    // A.FIN: a going concern saved with Data Entry Mode off; M.FIN: the same year counted in months.
    testing::RecordingHost host;
    Model model(host);
    testing::LoadRealisticModel(model);
    model.ModelPath = dir.File("A.FIN");
    ASSERT_TRUE(SaveModel(model, false));
    model.cells[kPeriodsPerYear].Value = 12;
    model.cells[kTimePeriod].Value = 12;
    model.ModelPath = dir.File("M.FIN");
    ASSERT_TRUE(SaveModel(model, false));
  }

  // The third argument goes before the command line, here as an environment assignment, so the
  // program reads K.INI in the test's own folder.
  CliRun Cli(const std::string& args) { return testing::RunCli(dir, args, "KELDRAY_INI='" + dir.File("K.INI") + "'"); }

  // Every number a JSON key holds, in order.
  static std::vector<double> Numbers(const std::string& json, const std::string& key) {
    std::vector<double> found;
    // The leading quote makes the key match whole: for key "value", "downValue":2 is not picked
    // up, while {"to":-2e3,"value":5} gives 5. No space may stand around the colon, which suits
    // the compact JSON the program prints.
    const std::regex number("\"" + key + "\":(-?[0-9.eE+-]+)");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), number); it != std::sregex_iterator(); ++it) {
      found.push_back(std::stod((*it)[1]));
    }
    return found;
  }

  testing::TempDir dir;
};

// B.FIN is A.FIN with two inputs changed. The report must name exactly the two groups holding
// them, in this order, and their contributions must add up to the whole change. The last check
// also shows that without --cell the bridge reports cell 57.
TEST_F(InsightCliTest, BridgeJsonAttributesTheChangeToTheGroupsThatMoved) {
  ASSERT_EQ(Cli("enter A.FIN B.FIN 'Fixed COGS=130' 'Debtors days=60'").status, 0);
  // The cell is named in lower case and still resolves to cell 57, so the lookup here ignores
  // case.
  const CliRun run = Cli("bridge A.FIN B.FIN --cell 'return on capital employed %' --json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // regex_match needs the whole output to fit, trailing newline included, so any extra group or
  // field fails the test.
  const std::regex shape(
      R"re(^\{"cell":57,"name":"Return on Capital Employed %","from":[^,]+,"to":[^,]+,"method":"[^"]*average[^"]*",)re"
      R"re("groups":\[\{"name":"Cost of Goods & Services","cells":\[12\],"contribution":[^,]+,"forward":[^,]+,"reverse":[^,]+\},)re"
      R"re(\{"name":"Working Capital","cells":\[17\],"contribution":[^,]+,"forward":[^,]+,"reverse":[^,]+\}\]\}\n$)re");
  EXPECT_TRUE(std::regex_match(run.out, shape)) << run.out;
  const double from = Numbers(run.out, "from").at(0), to = Numbers(run.out, "to").at(0);
  const std::vector<double> parts = Numbers(run.out, "contribution");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_LT(parts[0], 0);  // dearer goods, lower return
  EXPECT_GT(parts[1], 0);  // fewer debtors days, less capital
  // The allowed error grows with the size of the result but never falls below 1e-9: a from of 25
  // allows 2.5e-8.
  EXPECT_NEAR(parts[0] + parts[1], to - from, 1e-9 * std::max(1.0, std::fabs(from)));

  // --json before the command does the same.
  EXPECT_EQ(Cli("--json bridge A.FIN B.FIN").out, run.out);
}

// Comparing a model with itself: the text form says so in words, and the JSON form has an empty
// groups list and equal from and to.
TEST_F(InsightCliTest, BridgeOfAModelWithItselfIsEmpty) {
  const CliRun text = Cli("bridge A.FIN A.FIN");
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("No driver differs between the two models."), std::string::npos) << text.out;
  // '#65' picks a cell by its number instead of its name.
  const CliRun json = Cli("bridge A.FIN A.FIN --cell '#65' --json");
  EXPECT_TRUE(std::regex_search(json.out, std::regex(R"re("name":"Business Value",.*"groups":\[\]\}\n$)re")))
      << json.out;
  EXPECT_EQ(Numbers(json.out, "from"), Numbers(json.out, "to"));
}

// D.FIN holds the same business saved in Data Entry Mode. The bridge still works from drivers, so
// the result barely moves, and whatever contributions it lists still add up to the change.
TEST_F(InsightCliTest, BridgeTakesAModelSavedInDataEntryModeByItsDrivers) {
  ASSERT_EQ(Cli("enter A.FIN D.FIN data-entry=on").status, 0);
  // This confirms the mode really was saved, or the bridge below would prove nothing about such
  // files.
  ASSERT_NE(Cli("show D.FIN").out.find("Data Entry Mode: on"), std::string::npos);
  const CliRun run = Cli("bridge A.FIN D.FIN --cell '#65' --json");
  ASSERT_EQ(run.status, 0) << run.err;
  const double from = Numbers(run.out, "from").at(0), to = Numbers(run.out, "to").at(0);
  EXPECT_NEAR(to, from, 1e-6 * std::fabs(from));  // the same business, typed as accounts
  double sum = 0;
  for (double part : Numbers(run.out, "contribution")) sum += part;
  EXPECT_NEAR(sum, to - from, 1e-9 * std::fabs(from));
}

// Each refusal must leave standard output empty. Status 1 is for the unit mismatch between two
// good models, and 2 for bad arguments and for unreadable or missing files. Messages are matched
// as substrings.
TEST_F(InsightCliTest, BridgeAndSensitivityRefuseWhatTheyCannotDo) {
  testing::WriteFileBytes(dir.File("BAD.FIN"), "not a model");
  const struct {
    const char* args;
    int status;
    const char* err;
  } cases[] = {
      {"bridge A.FIN M.FIN", 1, "Keldray: The two models count their periods in different units"},
      {"bridge A.FIN A.FIN --cell Revenue", 2, "Revenue is not a calculated cell"},
      {"bridge A.FIN A.FIN --cell Nothing", 2, "there is no cell 'Nothing'"},
      {"bridge A.FIN", 2, "usage: bridge A.FIN B.FIN"},
      {"bridge A.FIN BAD.FIN", 2, "Keldray Error"},
      {"bridge A.FIN MISSING.FIN", 2, "MISSING.FIN"},
      {"sensitivity A.FIN --step 0", 2, "above 0 and at most 100"},
      {"sensitivity A.FIN --step 101", 2, "above 0 and at most 100"},
      {"sensitivity A.FIN --step ten", 2, "above 0 and at most 100"},
      {"sensitivity A.FIN --cell 'Fixed COGS'", 2, "Fixed COGS is not a calculated cell"},
      {"sensitivity A.FIN --frobnicate", 2, "usage: sensitivity MODEL.FIN"},
      {"sensitivity BAD.FIN", 2, "Keldray Error"},
  };
  for (const auto& c : cases) {
    // Labels any failure in this loop with the arguments that caused it.
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

// Drivers must come out ordered by swing, largest first, with each move on the right side of its
// value, and the run must leave the file untouched.
TEST_F(InsightCliTest, SensitivityJsonListsDriversBySwingWithRefusedMoves) {
  // Debtors days may not pass 365: their own move stops there, and the Debtors amount's upward move,
  // which would need more days, is refused.
  ASSERT_EQ(Cli("enter A.FIN B.FIN 'Debtors days=360'").status, 0);
  const CliRun run = Cli("sensitivity B.FIN --cell 'Return on Capital Employed %' --step 10 --json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(
      std::regex_search(run.out, std::regex(R"re(^\{"cell":57,"name":"Return on Capital Employed %","base":)re")))
      << run.out;
  // The captured groups are 1 cell, 2 swing, 3 refused, 4 downValue, 5 upValue, 6 value, 7 downCut
  // and 8 upCut; the loop below reads them by these numbers.
  const std::regex driver(
      R"re(\{"cell":([0-9]+),"name":"[^"]+","down":[^,]+,"up":[^,]+,"swing":([^,]+),"refused":"(none|down|up|both)",)re"
      R"re("downValue":([^,]+),"upValue":([^,]+),"value":([^,]+),"downCut":(true|false),"upCut":(true|false)\})re");
  std::vector<double> swings;
  std::string debtorsDays;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), driver); it != std::sregex_iterator(); ++it) {
    swings.push_back(std::stod((*it)[2]));
    // Cell 17 is Debtors days, the cell the bridge test reports under Working Capital. Its own
    // moves are cut at 365, not refused, so "none" is expected.
    if ((*it)[1] == "17") debtorsDays = (*it)[3];
    // Every move stays on its side of the driver's value, and a day count never goes below zero.
    const double down = std::stod((*it)[4]), up = std::stod((*it)[5]), value = std::stod((*it)[6]);
    EXPECT_LE(down, value);
    EXPECT_GE(up, value);
    if ((*it)[1] == "17") {
      EXPECT_EQ(up, 365) << "Debtors days stop at their highest";
      // Group 8 is upCut: the up move was clipped to the limit.
      EXPECT_EQ((*it)[8], "true");
    }
  }
  ASSERT_GT(swings.size(), 20u);
  // Numbers finds every "swing" key in the output, while swings holds only those whose object fits
  // the full driver pattern, so the two lists agree only if no driver object has another shape.
  EXPECT_EQ(Numbers(run.out, "swing"), swings);  // every driver has the shape
  // Read backwards the list must be ascending, so read forwards it never rises: 5, 3, 3, 1 passes.
  EXPECT_TRUE(std::is_sorted(swings.rbegin(), swings.rend()));
  EXPECT_EQ(debtorsDays, "none");

  const CliRun text = Cli("sensitivity B.FIN --cell '#57'");
  EXPECT_EQ(text.status, 0);
  // The text form gives the value, then the down and up results, with "(limit)" when a move was
  // clipped.
  EXPECT_TRUE(std::regex_search(text.out, std::regex(R"re(Debtors days 360\.00 → 350\.00 / 365\.00 \(limit\)\n)re")))
      << text.out;
  // The Debtors amount's row ends in "up" because its upward move was refused.
  EXPECT_TRUE(std::regex_search(text.out, std::regex(R"re(\n.*Debtors [0-9,]+ → [0-9,]+ / [0-9,]+ +up\n)re")))
      << text.out;

  // Nothing is written: the model file is as it was.
  const std::string before = testing::ReadFileBytes(dir.File("B.FIN"));
  // The result of this run is ignored; only the file's bytes matter here.
  Cli("sensitivity B.FIN");
  EXPECT_EQ(testing::ReadFileBytes(dir.File("B.FIN")), before);
}

}  // namespace
}  // namespace keldray
