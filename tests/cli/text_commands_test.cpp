// keldray-cli export and import run as a real process on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

using testing::CliRun;

namespace fs = std::filesystem;

// The data folder the program seeds its profile from, beside it in the build.
const fs::path kData = fs::path(KELDRAY_CLI).parent_path() / "data";

// Each test has its own folder, holding a copy of the shipped profile and a new blank model,
// NEW.FIN, made by the program in SetUp.
class TextCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A profile of the test's own, so that nobody's settings are read or written.
    fs::copy_file(kData / "KELDRAY.INI", dir.File("KELDRAY.INI"));
    // If making NEW.FIN fails, the ASSERT ends SetUp and gtest skips the test body.
    ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  }
  // Commands use bare file names such as PLAN.FIN, which the tests later check through dir.File in
  // the same folder.
  CliRun Cli(const std::string& args) { return testing::RunCli(dir, "--profile KELDRAY.INI " + args); }
  bool Exists(const std::string& name) { return fs::exists(dir.File(name)); }
  // This is a substring search over compact JSON, so the expected text must match the key order
  // and spacing exactly; the trailing comma after a value stops 1000 from matching 10000.
  bool ShowHas(const std::string& model, const std::string& text) {
    return Cli("--json show " + model).out.find(text) != std::string::npos;
  }

  testing::TempDir dir;
};

TEST_F(TextCommandsTest, ExportThenImportGivesTheModelBack) {
  ASSERT_EQ(Cli("enter NEW.FIN PLAN.FIN Revenue=1000 'Variable COGS=600' 'Fixed COGS=100' Debtors=200").status, 0);

  const CliRun exported = Cli("export PLAN.FIN PLAN.TXT");
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  const std::string text = testing::ReadFileBytes(dir.File("PLAN.TXT"));
  // rfind at position 0 tests for a prefix: the first line is the text file's own path in quotes,
  // ended by CR LF.
  EXPECT_EQ(text.rfind("\"" + dir.File("PLAN.TXT") + "\"\r\n", 0), 0u);
  // Names are padded inside their quotes and numbers are padded before and after, so the exact
  // spacing is part of the format.
  EXPECT_NE(text.find("\r\n\"Revenue                                 \",              1000 \r\n"), std::string::npos);

  const CliRun imported = Cli("import PLAN.TXT BACK.FIN");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  // The imported model takes its title from the text file's name, not from the model that was
  // exported.
  EXPECT_TRUE(ShowHas("BACK.FIN", "{\"title\":\"PLAN.TXT\","));
  EXPECT_TRUE(ShowHas("BACK.FIN", "\"name\":\"Revenue\",\"value\":1000,"));
  EXPECT_TRUE(ShowHas("BACK.FIN", "\"name\":\"Debtors\",\"value\":200,"));
  // Gross Profit is checked without being set: 300 is 1000 less 600 less 100, worked out after the
  // import.
  EXPECT_TRUE(ShowHas("BACK.FIN", "\"name\":\"Gross Profit\",\"value\":300,"));
}

TEST_F(TextCommandsTest, ImportWithAPackageProfile) {
  fs::copy_file(kData / "import" / "brackle-sample.txt", dir.File("ACCOUNTS.TXT"));
  const CliRun run = Cli("import ACCOUNTS.TXT OUT.FIN --with Brackle");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ShowHas("OUT.FIN", "\"name\":\"Revenue\",\"value\":1248000,"));
  EXPECT_TRUE(ShowHas("OUT.FIN", "\"name\":\"Net Debt Closing\",\"value\":89000,"));
}

// One bad line does not stop the import: the status is 1, the error names the refused value, and
// the good line still reaches OUT.FIN.
TEST_F(TextCommandsTest, ARefusedLineIsReportedAndTheRestIsWritten) {
  testing::WriteFileBytes(dir.File("IN.TXT"), "Revenue  -5\r\nFixed Assets  500\r\n");
  const CliRun run = Cli("import IN.TXT OUT.FIN");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Keldray: -5 is less than the minimum value of Revenue which is 0\n", 0), 0u) << run.err;
  EXPECT_TRUE(ShowHas("OUT.FIN", "\"name\":\"Fixed Assets\",\"value\":500,"));
}

TEST_F(TextCommandsTest, FailuresWriteNothing) {
  // PLAN.TXT is a real export, so the cases that misuse --with or leave out an argument fail for
  // that reason alone.
  ASSERT_EQ(Cli("export NEW.FIN PLAN.TXT").status, 0);
  // The length 9 is given so that the leading NUL byte is kept; built from a plain C string, the
  // text would end at once.
  testing::WriteFileBytes(dir.File("JUNK.TXT"), std::string("\x00\x81junk\r\n\xff", 9));
  struct Case {
    const char* args;
    const char* out;
    int status;
    const char* err;
  };
  // Each case names what must not exist afterwards: the output file, or for the missing folder the
  // folder itself. Status 3 marks a failure to write the output, and 2 marks bad input or
  // arguments.
  const Case cases[] = {
      {"export MISSING.FIN OUT.TXT", "OUT.TXT", 2, "Keldray: MISSING.FIN\nNo such file or directory\n"},
      {"export NEW.FIN", "OUT.TXT", 2, "keldray-cli: usage: export MODEL.FIN OUT.TXT|OUT.xlsx\n"},
      {"export NEW.FIN nowhere/OUT.TXT", "nowhere", 3, "Keldray: nowhere/OUT.TXT\nNo such file or directory\n"},
      {"import MISSING.TXT OUT.FIN", "OUT.FIN", 2, "Keldray: MISSING.TXT\nNo such file or directory\n"},
      {"import JUNK.TXT OUT.FIN", "OUT.FIN", 2,
       "Keldray: No useful data found in JUNK.TXT. Perhaps its not a KeldrayText file.\n"},
      {"import PLAN.TXT OUT.FIN --with Nowhere", "OUT.FIN", 2,
       "Keldray: Nowhere is not properly defined in your KELDRAY.INI file. You may need to re-install your "
       "software.\n"},
      {"import PLAN.TXT", "OUT.FIN", 2,
       "keldray-cli: usage: import TEXT.TXT|BOOK.xlsx|BOOK.ods|BOOK.csv OUT.FIN [--with PROFILE]\n"},
      {"import PLAN.TXT OUT.FIN --with", "OUT.FIN", 2,
       "keldray-cli: usage: import TEXT.TXT|BOOK.xlsx|BOOK.ods|BOOK.csv OUT.FIN [--with PROFILE]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(Exists(c.out));
  }
}

}  // namespace
}  // namespace keldray
