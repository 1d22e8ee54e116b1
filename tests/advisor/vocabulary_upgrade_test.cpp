// A profile seeded by an earlier version takes the shipped vocabulary at start-up: whole when
// the person left it alone, beside their own lines when they did not; nothing else changes.
#include "advisor/vocabulary_upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "files/places.h"
#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

// Everything before the vocabulary, which must come through an upgrade byte for byte.
constexpr const char* kOwnSettings =
    "[Defaults]\r\nColor=2\r\nOwner=Jo Bloggs ; not a comment\r\n\r\n[Screen]\r\nTop=120\r\n\r\n";

class VocabularyUpgradeTest : public ::testing::Test {
 protected:
  std::string ShippedPath() const { return (std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string(); }
  static std::string EarlierVocabulary() {
    return testing::ReadFileBytes((std::filesystem::path(ProgramFolder()) / "advisor" / "vocabulary-1.ini").string());
  }
  VocabularyUpgrades Upgrade(const std::string& shippedPath) {
    Profile profile(path);
    return UpgradeAdvisorVocabulary(profile, Profile(shippedPath), EarlierVocabularies(ProgramFolder()));
  }
  std::vector<std::string> Values(const std::string& path, const char* section) const {
    return ReadAdvisorSection(Profile(path), section);
  }
  // The fields the advisor lists first for the words, through the profile as it now stands.
  int FirstField(const char* words) {
    testing::RecordingHost host;
    Model model(host);
    DataEntryAdvisor advisor;
    advisor.ReadAdvisorSections(Profile(path), model.cells, host);
    advisor.Match_KeyWords(model.cells, words);
    const std::vector<AdvisorRow> rows = advisor.CandidateRows(model.cells);
    return rows.empty() ? -1 : rows.front().cell;
  }

  testing::TempDir folder;
  std::string path = folder.File("KELDRAY.INI");
};

TEST_F(VocabularyUpgradeTest, AnUntouchedOrMissingVocabularyBecomesTheShippedOne) {
  struct Case {
    const char* name;
    std::string vocabulary;
  };
  const Case cases[] = {
      {"seeded by the earlier version", EarlierVocabulary()},
      {"no vocabulary at all", ""},
      {"empty sections", "[Synonyms]\n[KeyWords]\nK0=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFileBytes(path, kOwnSettings + c.vocabulary);
    const VocabularyUpgrades done = Upgrade(ShippedPath());
    EXPECT_EQ(done.synonyms, VocabularyUpgrade::Replaced);
    EXPECT_EQ(done.keywords, VocabularyUpgrade::Replaced);
    EXPECT_EQ(Values(path, "Synonyms"), Values(ShippedPath(), "Synonyms"));
    EXPECT_EQ(Values(path, "KeyWords"), Values(ShippedPath(), "KeyWords"));
    const std::string text = testing::ReadFileBytes(path);
    EXPECT_EQ(text.substr(0, std::string(kOwnSettings).size()), kOwnSettings);
    EXPECT_EQ(Profile(path).Read("Defaults", "Owner"), "Jo Bloggs ; not a comment");

    // Once taken, the next start leaves the file alone.
    const VocabularyUpgrades again = Upgrade(ShippedPath());
    EXPECT_EQ(again.synonyms, VocabularyUpgrade::Current);
    EXPECT_EQ(again.keywords, VocabularyUpgrade::Current);
    EXPECT_EQ(testing::ReadFileBytes(path), text);
  }
  // A word the earlier vocabulary did not have.
  EXPECT_EQ(FirstField("Superannuation"), kFixedExpenses);
}

TEST_F(VocabularyUpgradeTest, APersonsOwnLinesStayBesideTheShippedOnes) {
  // The earlier vocabulary with a keyword of the person's own, a number added to a shipped
  // keyword and a synonym line of their own under Fixed Expenses (file number 26).
  std::string edited = EarlierVocabulary();
  const std::size_t keywordsAt = edited.find("\n[KeyWords]\n") + 1;
  edited.insert(keywordsAt, "K130=26,Practice running costs\n");
  edited += "K644=MALPRACTICE 26\n";
  const std::string telephone = "K580=TELEPHONE 26\n";
  ASSERT_NE(edited.find(telephone), std::string::npos);
  edited.replace(edited.find(telephone), telephone.size(), "K580=TELEPHONE 26 71\n");
  testing::WriteFileBytes(path, kOwnSettings + edited);

  const VocabularyUpgrades done = Upgrade(ShippedPath());
  EXPECT_EQ(done.synonyms, VocabularyUpgrade::Merged);
  EXPECT_EQ(done.keywords, VocabularyUpgrade::Merged);

  const std::vector<std::string> synonyms = Values(path, "Synonyms");
  const std::vector<std::string> shippedSynonyms = Values(ShippedPath(), "Synonyms");
  ASSERT_EQ(synonyms.size(), shippedSynonyms.size() + 1);
  // The own line follows the last shipped line of its field.
  std::size_t lastOfField = 0;
  for (std::size_t i = 0; i < shippedSynonyms.size(); ++i) {
    if (shippedSynonyms[i].starts_with("26,")) lastOfField = i;
  }
  EXPECT_EQ(synonyms[lastOfField + 1], "26,Practice running costs");

  const std::vector<std::string> keywords = Values(path, "KeyWords");
  EXPECT_EQ(keywords.back(), "MALPRACTICE 26");
  for (const std::string& line : Values(ShippedPath(), "KeyWords")) {
    if (line.starts_with("TELEPHONE ")) {
      EXPECT_NE(std::find(keywords.begin(), keywords.end(), line + " 71"), keywords.end()) << line;
    } else {
      EXPECT_NE(std::find(keywords.begin(), keywords.end(), line), keywords.end()) << line;
    }
  }
  EXPECT_EQ(FirstField("malpractice"), kFixedExpenses);
  EXPECT_EQ(testing::ReadFileBytes(path).substr(0, std::string(kOwnSettings).size()), kOwnSettings);
}

TEST_F(VocabularyUpgradeTest, ALaterVersionTellsTakenLinesFromEditedOnes) {
  // A newer program ships version 3: the shipped file with its marks raised.
  std::string newer = testing::ReadFileBytes(ShippedPath());
  for (std::size_t at = newer.find("\nVersion=2"); at != std::string::npos; at = newer.find("\nVersion=2", at)) {
    newer.replace(at, 10, "\nVersion=3");
  }
  const std::string newerPath = folder.File("NEWER.INI");
  testing::WriteFileBytes(newerPath, newer);

  testing::WriteFileBytes(path, kOwnSettings);
  Upgrade(ShippedPath());                                          // version 2, untouched since
  ASSERT_TRUE(Profile(path).Write("KeyWords", "K0", "ZZTOP 26"));  // then the person edits a line
  const VocabularyUpgrades done = Upgrade(newerPath);
  EXPECT_EQ(done.synonyms, VocabularyUpgrade::Replaced);
  EXPECT_EQ(done.keywords, VocabularyUpgrade::Merged);
  const std::vector<std::string> keywords = Values(path, "KeyWords");
  EXPECT_NE(std::find(keywords.begin(), keywords.end(), "ZZTOP 26"), keywords.end());
  EXPECT_EQ(Profile(path).Read("KeyWords", "Version").substr(0, 2), "3,");
}

TEST_F(VocabularyUpgradeTest, LinesComeThroughAsTheShippedFileReadsThem) {
  // Quotes and blanks at either end of a value survive the copy into the profile.
  const std::string shippedPath = folder.File("SHIPPED.INI");
  testing::WriteFileBytes(shippedPath,
                          "[Synonyms]\nVersion=2\nK0=55,\nK1=\"55,  padded \"\nK2=\"\"55,quoted\"\"\n"
                          "[KeyWords]\nVersion=2\nK0=SALES 55\n");
  testing::WriteFileBytes(path, kOwnSettings);
  const VocabularyUpgrades done = Upgrade(shippedPath);
  EXPECT_EQ(done.synonyms, VocabularyUpgrade::Replaced);
  EXPECT_EQ(Values(path, "Synonyms"), (std::vector<std::string>{"55,", "55,  padded ", "\"55,quoted\""}));
  EXPECT_EQ(Values(path, "Synonyms"), Values(shippedPath, "Synonyms"));
}

TEST_F(VocabularyUpgradeTest, AProfileThatCannotBeWrittenStaysAsItWas) {
  const std::string before = kOwnSettings + EarlierVocabulary();
  testing::WriteFileBytes(path, before);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  const VocabularyUpgrades done = Upgrade(ShippedPath());
  EXPECT_EQ(done.synonyms, VocabularyUpgrade::Failed);
  EXPECT_EQ(done.keywords, VocabularyUpgrade::Failed);
  EXPECT_EQ(testing::ReadFileBytes(path), before);
}

}  // namespace
}  // namespace keldray
