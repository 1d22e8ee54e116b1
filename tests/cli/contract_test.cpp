// keldray-cli's promises to the scripts that run it: where --json may stand, what a failed report,
// a missing profile or an output over an input does to the exit status, and that a command with
// nothing to write writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// SetUp builds M.FIN with costs filled in and data entry off, so show, target, bridge and
// sensitivity all have a model to work on.
class CliContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Cli("new NEW.FIN").status, 0);
    ASSERT_EQ(Cli("enter NEW.FIN M.FIN Revenue=1000 'Variable COGS=600' 'Fixed COGS=100' 'Variable Expenses=100' "
                  "'Fixed Expenses=50' 'Fixed Assets=500' 'Equity Opening=600' data-entry=off")
                  .status,
              0);
  }
  CliRun Cli(const std::string& args) {
    // The profile is named through KELDRAY_INI as K.INI in the test's folder, a file no test here
    // creates.
    return testing::RunCli(dir, args, "KELDRAY_INI='" + dir.File("K.INI") + "'");
  }
  std::string Bytes(const std::string& name) { return testing::ReadFileBytes(dir.File(name)); }
  // The text a cell's boxes show in a model file.
  std::string Shown(const std::string& file, const std::string& cell) {
    // The name is found in the JSON and then the next "text" key after it; 8 is the length of
    // "text":" with its quotes, and the value runs to the next quote.
    const std::string json = Cli("--json show " + file).out;
    const auto at = json.find("\"name\":\"" + cell + "\",");
    if (at == std::string::npos) return "no " + cell;
    const auto text = json.find("\"text\":\"", at) + 8;
    return json.substr(text, json.find('"', text) - text);
  }

  // The program run with its standard output on /dev/full, which takes no byte.
  std::pair<int, std::string> CliIntoFullDisk(const std::string& args) {
    const std::string err = dir.File("stderr");
    // The command line is built by hand because stdout must go to /dev/full; timeout 60 bounds a
    // hung run, and a run ended by a signal gives -1.
    const std::string command = "cd '" + dir.Path().string() + "' && KELDRAY_INI='" + dir.File("K.INI") +
                                "' timeout 60 '" KELDRAY_CLI "' " + args + " >/dev/full 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::ReadFileBytes(err)};
  }

  testing::TempDir dir;
};

// For each command the output with --json in front is the reference; after the command, or right
// after the command word, it must give the same bytes.
TEST_F(CliContractTest, JsonMayStandBeforeOrAfterTheCommand) {
  const char* commands[] = {
      "show M.FIN",
      "target M.FIN 'Earnings Before Interest & Tax=200'",
      "advisor debtors",
      "bridge NEW.FIN M.FIN",
      "sensitivity M.FIN",
  };
  for (const std::string command : commands) {
    SCOPED_TRACE(command);
    const CliRun before = Cli("--json " + command);
    ASSERT_EQ(before.status, 0) << before.err;
    ASSERT_EQ(before.out.rfind("{", 0), 0u) << before.out;
    const CliRun after = Cli(command + " --json");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    // Between the arguments too.
    const auto blank = command.find(' ');
    const CliRun between = Cli(command.substr(0, blank) + " --json" + command.substr(blank));
    EXPECT_EQ(between.out, before.out);
  }
  // A command without a JSON form still refuses it after the command.
  EXPECT_EQ(Cli("rollover M.FIN NEXT.FIN --json").status, 2);
  // The refused rollover writes no NEXT.FIN either.
  EXPECT_FALSE(fs::exists(dir.File("NEXT.FIN")));
}

// When stdout takes no byte, every report, even --help, exits 3 with the one message naming the
// failed write.
TEST_F(CliContractTest, AReportThatCannotBeWrittenExitsThree) {
  const char* commands[] = {"show M.FIN", "--json show M.FIN", "target M.FIN 'Earnings Before Interest & Tax=200'",
                            "sensitivity M.FIN", "--help"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    const auto [status, err] = CliIntoFullDisk(command);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err, "keldray-cli: standard output could not be written: No space left on device\n");
  }
  // A usage error stays a usage error.
  EXPECT_EQ(CliIntoFullDisk("show").first, 2);
}

// A profile that is missing, a folder, or inside a missing folder exits 2 before entering
// anything, leaving no OUT.FIN and creating no profile; an empty path is refused too, and an
// existing profile with only [Defaults] is accepted.
TEST_F(CliContractTest, AProfileThatIsNotThereIsRefused) {
  fs::create_directory(dir.File("FOLDER.INI"));
  const struct {
    const char* profile;
    const char* why;
  } cases[] = {{"NOPE.INI", "does not exist"}, {"FOLDER.INI", "is not a file"}, {"gone/K.INI", "does not exist"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    const CliRun run = Cli(std::string("--profile ") + c.profile + " enter M.FIN OUT.FIN Revenue=1200");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("keldray-cli: the profile ") + c.profile + " " + c.why + "\n");
    EXPECT_FALSE(fs::exists(dir.File("OUT.FIN")));
    EXPECT_FALSE(fs::is_regular_file(dir.File(c.profile)));  // nor made
  }
  EXPECT_EQ(Cli("--profile '' show M.FIN").status, 2);

  testing::WriteFileBytes(dir.File("MINE.INI"), "[Defaults]\r\n");
  const CliRun mine = Cli("--profile MINE.INI show M.FIN");
  EXPECT_EQ(mine.status, 0) << mine.err;
  EXPECT_NE(mine.out.find("Data Entry Mode: off"), std::string::npos);
}

// rollover refuses an output that is its input, whether by the same name, through a link either
// way or with ./ in front, and leaves the input's bytes as they were.
TEST_F(CliContractTest, OnlyEnterAndTargetMayWriteOverTheirInput) {
  fs::create_symlink("M.FIN", dir.File("LINK.FIN"));
  const std::string before = Bytes("M.FIN");
  for (const char* args : {"rollover M.FIN M.FIN", "rollover M.FIN LINK.FIN", "rollover LINK.FIN ./M.FIN"}) {
    SCOPED_TRACE(args);
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("writing it would destroy the input"), std::string::npos) << run.err;
    EXPECT_EQ(Bytes("M.FIN"), before);
  }

  // An edit in place.
  const CliRun target = Cli("target M.FIN 'Earnings Before Interest & Tax=200' --apply 'Fixed COGS' -o M.FIN");
  EXPECT_EQ(target.status, 0) << target.err;
  // 50 = 100 − 50: lowering Fixed COGS by 50 lifts EBIT from 150 to 200.
  EXPECT_EQ(Shown("M.FIN", "Fixed COGS"), "50");
  const CliRun enter = Cli("enter M.FIN M.FIN 'Fixed COGS=70'");
  EXPECT_EQ(enter.status, 0) << enter.err;
  EXPECT_EQ(Shown("M.FIN", "Fixed COGS"), "70");
}

}  // namespace
}  // namespace keldray
