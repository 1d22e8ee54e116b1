#include "advisor/advisor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

std::vector<std::string> Words(std::string text) {
  std::vector<std::string> words;
  for (std::string w = Next_Word(text); !w.empty(); w = Next_Word(text)) words.push_back(w);
  EXPECT_TRUE(text.empty());
  return words;
}

TEST(NextWord, SplitsAsTheSearchReadsTyping) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"PRE-PAID EXPENSES", {"PRE-PAID", "EXPENSES"}},  // "-" keeps a word whole
      {"-DEBT", {"DEBT"}},                              // but never starts one
      {"--A-B- C", {"A-B-", "C"}},
      {"Debtors", {"D"}},  // lower case separates: the search upper-cases first
      {"A/R", {"A", "R"}},
      {"R&D 2024", {"R", "D", "2024"}},
      {"  &, /. ", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
}

TEST(NextWord, LeavesTheRestAfterTheWord) {
  std::string text = "BANK, LOAN";
  EXPECT_EQ(Next_Word(text), "BANK");
  EXPECT_EQ(text, ", LOAN");
}

TEST(VocabularyNumber, ReadsLeadingDigitsAndRefusesWhatDoesNotFitSixteenBits) {
  struct Case {
    const char* text;
    std::optional<int> number;
  };
  const Case cases[] = {{"55,Turnover", 55},
                        {"  7", 7},
                        {"12.6", 13},
                        {"-1", -1},
                        {"Turnover", 0},
                        {"", 0},
                        {"32767", 32767},
                        {"32768", std::nullopt},
                        {"-40000", std::nullopt},
                        {"99999999999999999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ReadVocabularyNumber(c.text), c.number) << c.text;
}

// A model, a profile file of the test's own and the advisor reading it.
class AdvisorTest : public ::testing::Test {
 protected:
  void Load(const std::string& ini) {
    testing::WriteFileBytes(path, ini);
    advisor.ReadAdvisorSections(Profile(path), model.cells, host);
  }
  std::vector<int> Search(const char* text) {
    advisor.Match_KeyWords(model.cells, text);
    return Candidates();
  }
  std::vector<int> Candidates() const {
    std::vector<int> cells;
    for (int c = 1; c <= kCellCount; ++c) {
      if (DataEntryAdvisor::IsCandidate(model.cells[c])) cells.push_back(c);
    }
    return cells;
  }

  testing::RecordingHost host;
  Model model{host};
  testing::TempDir folder;
  std::string path = folder.File("KELDRAY.INI");
  DataEntryAdvisor advisor;
};

// File numbers: Debtors 15, Net Debt Opening 40, Equity Opening 41, Equity Adjustment 0,
// Trade Creditors 67, Revenue 55.
constexpr const char* kSmallVocabulary =
    "[Synonyms]\n"
    "K0=55,\n"
    "K1=55,Turnover\n"
    "K2=15,\n"
    "K3=15,Trade receivables\n"
    "K4=40,\n"
    "K5=41,\n"
    "K6=0,\n"
    "[KeyWords]\n"
    "K0=TURNOVER 55\n"
    "K1=DEBTORS 15\n"
    "K2=DEBT 40\n"
    "K3=EQUITY 0 41\n"
    "K4=EQ 0 40\n"
    "K5=AND 0 55 15 40 41\n"
    "K6=ZZZ 41 0 15\n";

TEST_F(AdvisorTest, EachFurtherWordKeepsOnlyTheCellsItFindsToo) {
  Load(kSmallVocabulary);
  EXPECT_EQ(Search("DEBT"), (std::vector<int>{kDebtors, kNetDebtOpening}));
  EXPECT_EQ(Search("DEBT EQ"), (std::vector<int>{kNetDebtOpening}));
  EXPECT_EQ(Search("debt eq"), (std::vector<int>{kNetDebtOpening}));  // read in capitals
  EXPECT_EQ(Search("debt and"), (std::vector<int>{kDebtors, kNetDebtOpening}));
  // Words that share no field: each one's fields, where once the list went empty.
  EXPECT_EQ(Search("TURNOVER DEBTORS"), (std::vector<int>{kRevenue, kDebtors}));
  // The match mark never outlives the search, and the other users' marks are left alone.
  model.cells[kRevenue].Marks |= marks::Explained | marks::Candidate;
  Search("EQUITY");
  for (int c = 1; c <= kCellCount; ++c) EXPECT_EQ(model.cells[c].Marks & marks::AdvisorB, 0) << c;
  EXPECT_EQ(model.cells[kRevenue].Marks & (marks::Explained | marks::Candidate), marks::Explained | marks::Candidate);
}

TEST_F(AdvisorTest, ALineTakesItsFirstNumberAlwaysAndStopsAtALaterZero) {
  Load(kSmallVocabulary);
  EXPECT_EQ(Search("EQUITY"), (std::vector<int>{kEquityAdjustment, kEquityOpening}));  // 0 first counts
  EXPECT_EQ(Search("EQ "), (std::vector<int>{kEquityAdjustment, kNetDebtOpening, kEquityOpening}));
  EXPECT_EQ(Search("ZZZ"), (std::vector<int>{kEquityOpening}));  // 15 comes after the 0
}

TEST_F(AdvisorTest, KeywordsAreSearchedInCharacterOrderWhateverTheirKeys) {
  // Out of order in the file; the walk stops at the first line past the word, so it depends on
  // the sort: a word between two lines finds nothing, the lines on either side find theirs.
  Load(
      "[Synonyms]\nK0=15,\n"
      "[KeyWords]\nK0=ZULU 15\nK1=DEBTORS 15\nK2=ALPHA 40\nK3=DEBTORS-CONTROL 67\nK4=DEB 41\n");
  EXPECT_EQ(advisor.KeywordList(),
            (std::vector<std::string>{"ALPHA 40", "DEB 41", "DEBTORS 15", "DEBTORS-CONTROL 67", "ZULU 15"}));
  EXPECT_EQ(Search("ZULU"), (std::vector<int>{kDebtors}));
  EXPECT_EQ(Search("DEBTORS"), (std::vector<int>{kDebtors, kTradeCreditors}));
  EXPECT_EQ(Search("DEBTORS-"), (std::vector<int>{kTradeCreditors}));
  EXPECT_EQ(Search("DEBTORX"), std::vector<int>{});
  EXPECT_EQ(Search("BETA"), std::vector<int>{});
}

TEST_F(AdvisorTest, AnEmptySearchListsTheThirtyEnterableCells) {
  Load(kSmallVocabulary);
  const std::vector<int> enterable = {1,  2,  3,  4,  5,  6,  9,  11, 12, 14, 15, 20, 21, 23, 31,
                                      32, 33, 34, 35, 37, 38, 44, 45, 49, 50, 51, 58, 59, 61, 76};
  Search("DEBT");
  EXPECT_EQ(Search(""), enterable);
  Search("DEBT");
  EXPECT_EQ(Search(" ,/- "), enterable);    // separators only
  EXPECT_EQ(Search(" & "), Search("and"));  // a lone "&" is the word AND
}

TEST_F(AdvisorTest, TheListIsDrawnAnewWhenTheCandidatesChangeNotOnlyTheirNumber) {
  Load(kSmallVocabulary);
  EXPECT_TRUE(advisor.Match_KeyWords(model.cells, "TURNOVER"));
  EXPECT_TRUE(advisor.Match_KeyWords(model.cells, "DEBTORS"));  // one cell each, another cell
  EXPECT_FALSE(advisor.Match_KeyWords(model.cells, "DEBTORS "));
  EXPECT_FALSE(advisor.Match_KeyWords(model.cells, "DEBTOR"));
}

TEST_F(AdvisorTest, RowsFollowTheSynonymOrderAndGiveTheirBoxesToShownFieldsOnly) {
  Load(kSmallVocabulary);
  Search("");
  const AdvisorPage page = advisor.Show_Candidates(model.cells, 0);
  ASSERT_EQ(page.rows.size(), 7u);
  EXPECT_EQ(page.rows[0].kind, AdvisorRow::Kind::Field);
  EXPECT_EQ(page.rows[0].text, "Revenue");
  EXPECT_EQ(page.rows[1].kind, AdvisorRow::Kind::Synonym);
  EXPECT_EQ(page.rows[1].cell, kRevenue);
  EXPECT_EQ(page.rows[1].text, "Turnover");
  EXPECT_EQ(page.fieldRowsShown, 5);
  EXPECT_EQ(page.scrollMaximum, 0);
  EXPECT_EQ(model.cells[kRevenue].BoxFH, 1);
  EXPECT_EQ(model.cells[kDebtors].BoxFH, 3);
  EXPECT_EQ(model.cells[kEquityAdjustment].BoxFH, 7);

  Search("TURNOVER");
  const AdvisorPage one = advisor.Show_Candidates(model.cells, 0);
  EXPECT_EQ(one.fieldRowsShown, 1);
  EXPECT_EQ(one.rows.size(), 2u);
  EXPECT_EQ(model.cells[kRevenue].BoxFH, 1);
  EXPECT_EQ(model.cells[kDebtors].BoxFH, -1);  // no longer listed: loses its row
}

TEST_F(AdvisorTest, TwentyRowsScrollSixAndRowsOutOfViewLoseTheirBoxes) {
  // Ten fields with one synonym line each: 20 rows.
  const int fields[] = {kRevenue,        kDebtors,  kFixedAssets, kInvestments, kTradeCreditors,
                        kOtherCreditors, kInterest, kTax,         kDividends,   kFixedExpenses};
  std::string ini = "[Synonyms]\n";
  std::string numbers;
  int key = 0;
  for (int cell : fields) {
    const std::string n = std::to_string(model.cells[cell].FileNumber);
    ini += "K" + std::to_string(key++) + "=" + n + ",\n";
    ini += "K" + std::to_string(key++) + "=" + n + ",also " + n + "\n";
    numbers += " " + n;
  }
  Load(ini + "[KeyWords]\nK0=ALL" + numbers + "\n");
  Search("ALL");
  const AdvisorPage top = advisor.Show_Candidates(model.cells, 0);
  EXPECT_EQ(top.rowCount, 20);
  EXPECT_EQ(top.scrollMaximum, 6);
  EXPECT_EQ(model.cells[kInterest].BoxFH, 13);
  EXPECT_EQ(model.cells[kTax].BoxFH, -1);

  const AdvisorPage bottom = advisor.Show_Candidates(model.cells, 6);
  ASSERT_EQ(bottom.rows.size(), 14u);
  EXPECT_EQ(bottom.rows.front().cell, kInvestments);  // row 7 of the list
  EXPECT_EQ(bottom.rows.back().text, "also 26");
  EXPECT_EQ(model.cells[kRevenue].BoxFH, -1);
  EXPECT_EQ(model.cells[kFixedAssets].BoxFH, -1);
  EXPECT_EQ(model.cells[kOtherCreditors].BoxFH, 5);
  EXPECT_EQ(model.cells[kFixedExpenses].BoxFH, 13);
  EXPECT_EQ(bottom.fieldRowsShown, 7);
}

TEST_F(AdvisorTest, MissingSectionsWarnOnceWithTheProgramsWords) {
  struct Case {
    const char* name;
    const char* ini;
    std::size_t synonyms;
    std::size_t keywords;
  };
  const Case cases[] = {
      {"no sections", "[Defaults]\nColor=1\n", 0, 0},
      {"no synonyms", "[KeyWords]\nK0=DEBTORS 15\n", 0, 1},
      {"no keywords", "[Synonyms]\nK0=15,\n", 1, 0},
      {"first key empty", "[Synonyms]\nK0=\nK1=15,\n[KeyWords]\nK0=DEBTORS 15\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.messages.clear();
    Load(c.ini);
    EXPECT_EQ(advisor.SynonymList().size(), c.synonyms);
    EXPECT_EQ(advisor.KeywordList().size(), c.keywords);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Keldray");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(host.messages[0].text,
              "Data Entry Advisor is not properly defined in your KELDRAY.INI file. You may need to re-install "
              "your software.");
  }
  // With keywords missing the empty search still lists the enterable cells; words find nothing.
  Load("[Synonyms]\nK0=15,\nK1=55,\n");
  EXPECT_EQ(Search("").size(), 30u);
  EXPECT_EQ(Search("DEBTORS").size(), 0u);
}

TEST_F(AdvisorTest, BadVocabularyIsIgnoredOrCut) {
  std::string ini = "[Synonyms]\n";
  for (int n = 0; n <= 1001; ++n) ini += "K" + std::to_string(n) + "=15,line " + std::to_string(n) + "\n";
  ini += "K3=stray\n";  // a second K3: only the first counts
  ini +=
      "[KeyWords]\n"
      "K0=---- ,,, //\n"
      "K1=DEBTORS 15 99 88 ABC 40\n"  // 99 and 88 name no cell; ABC reads as 0 and ends the line
      "K2=NOCELL 99999 41\n"          // too large to be a file number: ignored, the line goes on
      "K3=LONG " +
      std::string(1 << 20, '7') +
      "\n"
      "K5=AFTER-GAP 15\n";
  Load(ini + "[Synonyms2]\n");
  EXPECT_EQ(advisor.SynonymList().size(), 1001u);  // K0 to K1000
  EXPECT_EQ(advisor.SynonymList().back().Text, "line 1000");
  EXPECT_EQ(advisor.KeywordList().size(), 4u);  // stops at the missing K4
  EXPECT_LE(advisor.KeywordList()[2].size(), Profile::kMaxValueLength);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Search("DEBTORS"), (std::vector<int>{kDebtors}));
  EXPECT_EQ(Search("NOCELL"), (std::vector<int>{kEquityOpening}));
  EXPECT_EQ(Search("LONG"), std::vector<int>{});
  EXPECT_EQ(Search("AFTER"), std::vector<int>{});

  // A synonym whose number names no cell is never listed; one without a comma is its own text.
  Load("[Synonyms]\nK0=99,\nK1=99,Nowhere\nK2=15\nK3=15,\n[KeyWords]\nK0=ALL 15 99\n");
  ASSERT_EQ(advisor.SynonymList().size(), 4u);
  EXPECT_EQ(advisor.SynonymList()[0].Cell, -1);
  EXPECT_EQ(advisor.SynonymList()[2].Text, "15");
  Search("ALL");
  const std::vector<AdvisorRow> rows = advisor.CandidateRows(model.cells);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kind, AdvisorRow::Kind::Synonym);
  EXPECT_EQ(rows[0].text, "15");
  EXPECT_EQ(rows[1].text, "Debtors");
}

}  // namespace
}  // namespace keldray
