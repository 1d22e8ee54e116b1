// keldray-cli advisor run as a real process over a profile of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/places.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

using testing::CliRun;

// Each test gets its own temporary folder with a KELDRAY.INI path in it, and every run passes that
// path with --profile, so the vocabulary the advisor reads is only what the test wrote there.
class AdvisorCommandTest : public ::testing::Test {
 protected:
  // Arguments are written shell-style, as the quoted entries in the tests show, so the profile
  // path is single-quoted to stay one argument.
  CliRun Cli(const std::string& args) { return testing::RunCli(dir, "--profile '" + profile + "' " + args); }

  testing::TempDir dir;
  std::string profile = dir.File("KELDRAY.INI");
};

// Debtors (file number 15, cell 31), Net Debt Opening (40, cell 44), Revenue (55, cell 9).
constexpr const char* kVocabulary =
    "[Synonyms]\n"
    "K0=55,\n"
    "K1=55,Turnover\n"
    "K2=15,\n"
    "K3=15,Trade debtors \"UK\"\n"
    "K4=40,\n"
    "[KeyWords]\n"
    "K0=DEBTORS 15\n"
    "K1=DEBT 40\n"
    "K2=TRADE 15 55\n";

// Plain output gives each field as its name padded to a column and then #cell, with its synonym
// lines indented beneath it; the JSON form gives the uppercased words, the words not known, and
// each row's kind, with score and matched words on field rows.
TEST_F(AdvisorCommandTest, PrintsTheRowsAsTheWindowListsThem) {
  testing::WriteFileBytes(profile, kVocabulary);
  // The word is typed in lower case, yet it matches the upper-case keywords DEBT and DEBTORS.
  const CliRun text = Cli("advisor debt");
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  // DEBT is Net Debt's keyword and only begins Debtors': Net Debt first.
  EXPECT_EQ(text.out,
            "Net Debt Opening                          #44\n"
            "Debtors                                   #31\n"
            "            Trade debtors \"UK\"\n");

  // Words typed in mixed case come back uppercased in "words", in the order given; only Debtors is
  // expected, matched by both words, with its score to three decimals.
  const CliRun json = Cli("advisor Trade DEBT --json");
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out,
            "{\"words\":[\"TRADE\",\"DEBT\"],\"ignored\":[],\"rows\":[{\"kind\":\"field\",\"cell\":31,"
            "\"text\":\"Debtors\",\"score\":2.248,\"matched\":[\"TRADE\",\"DEBT\"]},"
            "{\"kind\":\"synonym\",\"cell\":31,\"text\":\"Trade debtors \\\"UK\\\"\"}]}\n");

  // No words: the enterable fields the vocabulary lists.
  const CliRun all = Cli("advisor");
  // With no words the whole vocabulary is listed; rfind with position 0 is a starts-with check:
  // Revenue (#9) with its synonym Turnover comes first, then Debtors.
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out.rfind("Revenue                                   #9\n            Turnover\nDebtors", 0), 0u)
      << all.out;
}

// --model puts the cell's value after #cell in text and as "value" in JSON; --json and --model may
// stand before the command or before the words.
TEST_F(AdvisorCommandTest, ShowsTheValuesOfAGivenModel) {
  testing::WriteFileBytes(profile, kVocabulary);
  // The model is made through the tool itself: new writes a blank model, and enter copies it to
  // M.FIN with Revenue and Debtors filled in.
  ASSERT_EQ(Cli("new NEW.FIN").status, 0);
  ASSERT_EQ(Cli("enter NEW.FIN M.FIN Revenue=1000 Debtors=250").status, 0);
  const CliRun text = Cli("advisor debtors --model M.FIN");
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "Debtors                                   #31  250\n            Trade debtors \"UK\"\n");
  const CliRun json = Cli("--json advisor --model M.FIN debtors");
  EXPECT_NE(json.out.find("{\"kind\":\"field\",\"cell\":31,\"text\":\"Debtors\",\"value\":250,"), std::string::npos)
      << json.out;
}

// The vocabulary shipped in the program folder, copied in as the profile, must lead an everyday
// phrase to Net Debt Opening and its borrowing synonym.
TEST_F(AdvisorCommandTest, TheShippedVocabularyAnswersABookkeepersQuestion) {
  // copy_file without options fails if the target exists; the fixture has not written the profile
  // yet, so the copy goes through.
  std::filesystem::copy_file(std::filesystem::path(ProgramFolder()) / "KELDRAY.INI", profile);
  const CliRun run = Cli("advisor bank overdraft");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Net Debt Opening                          #44\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("            Bank loans and overdrafts, borrowings\n"), std::string::npos);
}

// Words nobody foresaw are skipped, not fatal: each field row says which words found it and how
// strongly, and the top level which words were not known.
TEST_F(AdvisorCommandTest, ExplainsTheRankedListInJson) {
  testing::WriteFileBytes(profile, kVocabulary);
  // Ü is a non-ASCII letter and still comes back uppercased; the unknown word lands under
  // "ignored" and the run still exits 0.
  const CliRun json = Cli("advisor Überweisung TRADE debtors --json");
  EXPECT_EQ(json.status, 0) << json.err;
  // TRADE names Debtors and Revenue, DEBTORS only Debtors: Debtors first, with both words.
  EXPECT_EQ(json.out,
            "{\"words\":[\"ÜBERWEISUNG\",\"TRADE\",\"DEBTORS\"],\"ignored\":[\"ÜBERWEISUNG\"],\"rows\":["
            "{\"kind\":\"field\",\"cell\":31,\"text\":\"Debtors\",\"score\":3.303,\"matched\":[\"TRADE\",\"DEBTORS\"]},"
            "{\"kind\":\"synonym\",\"cell\":31,\"text\":\"Trade debtors \\\"UK\\\"\"},"
            "{\"kind\":\"field\",\"cell\":9,\"text\":\"Revenue\",\"score\":0.641,\"matched\":[\"TRADE\"]},"
            "{\"kind\":\"synonym\",\"cell\":9,\"text\":\"Turnover\"}]}\n");

  // When no word is known there are no rows at all: one line names every unknown word, uppercased,
  // and the status is still 0.
  const CliRun nothing = Cli("advisor malpractice xyz");
  EXPECT_EQ(nothing.status, 0) << nothing.err;
  EXPECT_EQ(nothing.out, "Nothing found. Not known: MALPRACTICE, XYZ\n");
}

// A profile without the advisor sections exits 1 with the reinstall message and nothing on stdout;
// a model that is not one, --model without its value and a misspelt option each exit 2.
TEST_F(AdvisorCommandTest, FailuresSayWhatWentWrong) {
  testing::WriteFileBytes(profile, "[Defaults]\nColor=1\n");
  const CliRun missing = Cli("advisor debtors");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "Keldray: Data Entry Advisor is not properly defined in your KELDRAY.INI file. You may need to re-install "
            "your software.\n");

  // The vocabulary goes back in so the later failures come from the model or the arguments, not
  // from the profile.
  testing::WriteFileBytes(profile, kVocabulary);
  testing::WriteFileBytes(dir.File("BAD.FIN"), "not a model");
  EXPECT_EQ(Cli("advisor debtors --model BAD.FIN").status, 2);
  EXPECT_EQ(Cli("advisor debtors --model").status, 2);
  // --modle is a misspelling of --model; the check wants the usage text on stderr.
  const CliRun unknown = Cli("advisor --modle M.FIN");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("usage: advisor"), std::string::npos);
}

}  // namespace
}  // namespace keldray
