// The help pages as shipped: every topic the program opens has a page with a title, every link
// leads to a page, and every worked example is what the model computes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "files/model_document.h"
#include "model/help_topics.h"
#include "model/model.h"
#include "model/typing_rules.h"
#include "services/help_index.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// The folder of help pages and their index, as the build passes it in KELDRAY_HELP_SOURCE; the
// pictures are looked for in KELDRAY_HELP_BUILT instead.
const std::string kFolder = KELDRAY_HELP_SOURCE;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so the checks
// after it see a page with no title, links or example.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes the first <title> only; a title tag with attributes or with markup inside does not match
// and counts as no title.
std::string Title(const std::string& html) {
  std::smatch m;
  return std::regex_search(html, m, std::regex("<title>([^<]*)</title>")) ? m[1].str() : std::string();
}

// Only &amp; is turned back, and each pass searches from the start again, so "&amp;amp;" becomes
// "&amp;" and then "&".
std::string Unescaped(std::string text) {
  for (std::size_t at; (at = text.find("&amp;")) != std::string::npos;) text.replace(at, 5, "&");
  return text;
}

// The topics opened by name, then one per cell help row; a topic listed both ways stays in twice
// and is simply checked twice.
std::vector<int> NamedTopics() {
  std::vector<int> topics = {kContentsTopic,          help::kAccounts,    help::kTimePeriod, help::kFunding,
                             help::kCriticalKeldrays, help::kDescription, help::kOwner,      help::kAdvisor,
                             help::kGlossary,         help::kBridge,      help::kSensitivity, help::kTargets,
                             help::kOnTheWeb,         help::kSettings};
  for (const CellHelpTopicRow& row : CellHelpTopics()) topics.push_back(row.topic);
  return topics;
}

TEST(HelpContent, EveryTopicTheProgramOpensHasAPageWithATitle) {
  const HelpIndex index = LoadHelpIndex(kFolder);
  // The streamed message is built only when the check fails, so front() is read only when there is
  // at least one error.
  EXPECT_TRUE(index.errors.empty()) << index.errors.front();
  // The count of cell help rows is pinned, so adding or removing a row means changing this number.
  EXPECT_EQ(CellHelpTopics().size(), 75u);
  for (int topic : NamedTopics()) {
    SCOPED_TRACE("topic " + std::to_string(topic));
    const auto entry = index.files.find(topic);
    // A failed ASSERT returns from the whole test, so the first topic without a page hides any
    // later ones.
    ASSERT_NE(entry, index.files.end());
    const fs::path page = fs::path(kFolder) / entry->second;
    ASSERT_TRUE(fs::is_regular_file(page));
    EXPECT_FALSE(Title(Read(page)).empty());
  }
}

// Three checks: the index and the .html files on disk match one to one, every link names one of
// those files, and a walk from the contents page reaches all of them.
TEST(HelpContent, EveryLinkLeadsToAPageAndEveryPageIsReachableFromTheContents) {
  const HelpIndex index = LoadHelpIndex(kFolder);
  std::set<std::string> pages;
  for (const auto& entry : fs::directory_iterator(kFolder)) {
    if (entry.path().extension() == ".html") pages.insert(entry.path().filename().string());
  }
  std::set<std::string> indexed;
  for (const auto& [topic, file] : index.files) indexed.insert(file);
  EXPECT_EQ(indexed, pages) << "every page has a topic number and every number a page";

  const std::regex href("href=\"([^\"]*)\"");
  // at() throws if the contents topic has no page, which fails the test before the walk.
  std::set<std::string> reached = {index.files.at(kContentsTopic)};
  std::vector<std::string> queue(reached.begin(), reached.end());
  // Only style.css is exempt, so a link with an anchor, a query or another folder does not count
  // as a page and fails.
  for (const std::string& page : pages) {
    const std::string html = Read(fs::path(kFolder) / page);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1].str();
      if (target == "style.css") continue;
      EXPECT_TRUE(pages.count(target)) << page << " links to " << target;
    }
  }
  // The queue is used as a stack; insert().second is true only the first time a page is seen, so
  // each page is read once and the walk ends.
  while (!queue.empty()) {
    const std::string html = Read(fs::path(kFolder) / queue.back());
    queue.pop_back();
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1].str();
      if (pages.count(target) && reached.insert(target).second) queue.push_back(target);
    }
  }
  EXPECT_EQ(reached, pages) << "every page can be reached from the contents";
}

// The pictures are made by the build from the windows as built, beside the copied pages: every
// picture a page shows is there, and the pages that explain a window show one.
TEST(HelpContent, EveryPictureAPageShowsIsMadeByTheBuild) {
  // The src attribute must come straight after "<img " to be counted.
  const std::regex img("<img src=\"([^\"]+)\"");
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(kFolder)) {
    if (entry.path().extension() != ".html") continue;
    const std::string html = Read(entry.path());
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator(); ++it) {
      ++pictures;
      // Pictures are looked for beside the built pages, and a file of 1000 bytes or less counts as
      // not made.
      const fs::path picture = fs::path(KELDRAY_HELP_BUILT) / (*it)[1].str();
      EXPECT_TRUE(fs::is_regular_file(picture) && fs::file_size(picture) > 1000)
          << entry.path().filename() << " shows " << picture;
    }
  }
  // Each of these pages must show at least one picture from the pictures folder.
  for (const char* page : {"targets.html", "bridge.html", "sensitivity.html", "accounts.html", "dupont.html"}) {
    EXPECT_NE(Read(fs::path(kFolder) / page).find("<img src=\"pictures/"), std::string::npos) << page;
  }
  EXPECT_GE(pictures, 10);
}

// An example is a table of figures typed in order and figures Keldray then shows.
struct ExampleRow {
  // True for a data-enter row (typed into the model), false for a data-result row (compared with
  // what the model shows); cell is the model cell index.
  bool typed;
  int cell;
  std::string name;
  std::string value;
};

struct Example {
  // Set only when data-mode is "entry"; any other word means the model leaves Data Entry Mode
  // before the rows run.
  bool dataEntryMode = false;
  std::vector<ExampleRow> rows;
};

// Only the first example table of the page is read, and a row is taken only if its markup matches
// exactly; a row with other attributes or spacing is skipped without an error.
std::optional<Example> ExampleOf(const std::string& html) {
  std::smatch table;
  if (!std::regex_search(html, table,
                         std::regex("<table class=\"example\" data-mode=\"(\\w+)\">([\\s\\S]*?)</table>"))) {
    return std::nullopt;
  }
  Example example;
  example.dataEntryMode = table[1] == "entry";
  const std::string body = table[2];
  const std::regex row("<tr data-(enter|result)=\"(\\d+)\"><td>([^<]*)</td><td class=\"number\">([^<]*)</td>");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it) {
    // The name is unescaped because the model's names are plain text; the value stays as written,
    // since results are compared as formatted text.
    example.rows.push_back({(*it)[1] == "enter", std::stoi((*it)[2]), Unescaped((*it)[3]), (*it)[4]});
  }
  return example;
}

// Drops thousands separators before parsing, so "1,166.67" gives 1166.67; text that is not a
// number makes stod throw.
double Number(std::string text) {
  std::erase(text, ',');
  return std::stod(text);
}

// Each cell topic's example runs on a fresh model: typed rows are entered in page order and result
// rows are compared with the model's own formatting.
TEST(HelpContent, EveryCellTopicsExampleIsWhatTheModelComputes) {
  const HelpIndex index = LoadHelpIndex(kFolder);
  for (const CellHelpTopicRow& topic : CellHelpTopics()) {
    const std::string file = index.files.at(topic.topic);
    SCOPED_TRACE(file);
    const std::optional<Example> example = ExampleOf(Read(fs::path(kFolder) / file));
    ASSERT_TRUE(example.has_value()) << "no example";

    testing::RecordingHost host;
    Model model(host);
    ASSERT_TRUE(NewModel(model));
    // Examples not marked entry leave Data Entry Mode before any row is typed.
    if (!example->dataEntryMode) {
      ASSERT_TRUE(model.LeaveDataEntryMode(false));
    }
    bool showsItsCell = false;
    int results = 0;
    for (const ExampleRow& row : example->rows) {
      SCOPED_TRACE(row.name);
      // Some row, typed or shown, must be the cell the page is about.
      showsItsCell |= row.cell == topic.cell;
      EXPECT_EQ(model.cells[row.cell].TrimmedName(), row.name);
      if (row.typed) {
        // A typed row must name a box the person could type into.
        ASSERT_TRUE(CellAcceptsTyping(model, row.cell)) << "the box of " << row.name << " takes no typing";
        EXPECT_TRUE(model.EnterValue(row.cell, Number(row.value))) << host.LastText();
      } else {
        ++results;
        // The page figure must match the formatted text exactly, separators and decimals included.
        EXPECT_EQ(model.FormatCellValue(model.cells[row.cell].Value, row.cell), row.value);
      }
    }
    EXPECT_TRUE(showsItsCell) << "the example does not show the page's own figure";
    EXPECT_GT(results, 0);
    // Any message the host recorded during the example, a warning included, fails the topic.
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
  }
}

// Tags become spaces, &amp; is unescaped and runs of white space shrink to one: "<p>a&amp;b</p>"
// gives " a&b ".
std::string PlainText(std::string html) {
  html = std::regex_replace(html, std::regex("<[^>]*>"), " ");
  html = std::regex_replace(Unescaped(html), std::regex("\\s+"), " ");
  return html;
}

// What the pages say the score means. A page that says a low score is the easy one sends the
// person to the hardest lever, since the list puts the strongest input first at 999.
struct ScoreClaims {
  // Counts of sentences that pair high, higher or highest with a later small, smallest, easier or
  // easiest.
  int highIsEasy = 0;
  int lowIsEasy = 0;
};

// A sentence is a run without a full stop that contains "score" or "ETR", matched
// case-sensitively; a figure like 9.5 splits it. "A high score means the smallest change" adds 1
// to highIsEasy, and a sentence can add to both counts.
ScoreClaims ScoreClaimsOf(const std::string& text) {
  ScoreClaims claims;
  const std::regex sentence("[^.]*(score|ETR)[^.]*");
  const std::regex high("\\b(high|higher|highest)\\b[^.]*\\b(small|smallest|easier|easiest)\\b");
  const std::regex low("\\b(low|lower|lowest)\\b[^.]*\\b(small|smallest|easier|easiest)\\b");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), sentence); it != std::sregex_iterator(); ++it) {
    const std::string s = it->str();
    // The bool adds 0 or 1.
    claims.highIsEasy += std::regex_search(s, high);
    claims.lowIsEasy += std::regex_search(s, low);
  }
  return claims;
}

struct TargetExampleRow {
  int cell;
  // All columns but the cell are kept as the text the page shows.
  std::string score, name, current, stillToGo;
};

// The page's worked target, run for real: the list it prints is the list the solver makes, and along
// that list a higher score always goes with a smaller change of the input.
TEST(HelpContent, TheTargetsPageReadsTheScoreAsTheListDoes) {
  // Both pages must say which score is easy; then every entry of the folder, not only the .html
  // files, must not say a low one is.
  for (const char* page : {"targets.html", "glossary.html"}) {
    SCOPED_TRACE(page);
    const ScoreClaims claims = ScoreClaimsOf(PlainText(Read(fs::path(kFolder) / page)));
    EXPECT_GT(claims.highIsEasy, 0) << "the page does not say which score is the easy one";
    EXPECT_EQ(claims.lowIsEasy, 0) << "the page says a low score is the easy one";
  }
  for (const auto& entry : fs::directory_iterator(kFolder)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(ScoreClaimsOf(PlainText(Read(entry.path()))).lowIsEasy, 0);
  }

  const std::string html = Read(fs::path(kFolder) / "targets.html");
  std::smatch table;
  // The table's attributes must appear in exactly this order: model file, target cell, target
  // value.
  ASSERT_TRUE(std::regex_search(
      html, table,
      std::regex("<table class=\"example\" data-target-model=\"([^\"]+)\" data-target=\"(\\d+)\" "
                 "data-value=\"([^\"]+)\">([\\s\\S]*?)</table>")));
  const std::string body = table[4];
  std::vector<TargetExampleRow> rows;
  const std::regex row(
      "<tr data-candidate=\"(\\d+)\"><td class=\"number\">([^<]*)</td><td>([^<]*)</td><td "
      "class=\"number\">([^<]*)</td><td class=\"number\">([^<]*)</td></tr>");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it) {
    rows.push_back({std::stoi((*it)[1]), (*it)[2], Unescaped((*it)[3]), (*it)[4], (*it)[5]});
  }
  ASSERT_GE(rows.size(), 3u);

  testing::RecordingHost host;
  Model model(host);
  ASSERT_TRUE(NewModel(model));
  // The model file is named relative to the folder above the help pages.
  ASSERT_EQ(OpenModelFile(model, (fs::path(kFolder).parent_path() / table[1].str()).string()), OpenResult::Opened);
  const int target = std::stoi(table[2]);
  // The return value is not checked; reaching target mode is what the next line demands.
  model.EnterValue(target, Number(table[3]));
  ASSERT_TRUE(model.TargetMode) << host.LastText();
  const TargetList& list = model.Target;
  ASSERT_GE(list.count, static_cast<int>(rows.size()));
  for (size_t k = 0; k < rows.size(); ++k) {
    // The solver's list starts at slot 1, so page row k is slot k + 1.
    const int cell = list.cells[k + 1];
    const CellDef& c = model.cells[cell];
    SCOPED_TRACE(rows[k].name);
    EXPECT_EQ(cell, rows[k].cell);
    EXPECT_EQ(c.TrimmedName(), rows[k].name);
    // The score is compared as its whole-number part.
    EXPECT_EQ(std::to_string(static_cast<int>(list.scores[k + 1])), rows[k].score);
    EXPECT_EQ(model.FormatCellValue(c.Value, cell), rows[k].current);
    EXPECT_EQ(model.FormatCellValue(c.EntryValue - c.Value, cell), rows[k].stillToGo);
  }

  // Highest score = smallest relative change. An increase % is a change of the growth factor
  // (100 + x); a candidate that reaches the target only partly needs more than it shows.
  const auto relativeChange = [&model](int cell) {
    const CellDef& c = model.cells[cell];
    const bool increase = cell == kRevenuePriceIncreasePct || cell == kRevenueVolumeIncreasePct;
    const double from = increase ? 100 + c.Value : c.Value;
    return std::fabs(c.EntryValue - c.Value) / std::fabs(from);
  };
  int compared = 0;
  // Every pair with the earlier slot first must need the strictly smaller relative change, except
  // pairs where either is partial or the scores tie.
  for (int k = 1; k < list.count; ++k) {
    for (int j = k + 1; j <= list.count; ++j) {
      const int a = list.cells[k], b = list.cells[j];
      if ((model.cells[a].Marks | model.cells[b].Marks) & marks::Partial) continue;
      if (list.scores[k] == list.scores[j]) continue;
      ++compared;
      EXPECT_LT(relativeChange(a), relativeChange(b))
          << model.cells[a].TrimmedName() << " scores " << list.scores[k] << ", "
          << model.cells[b].TrimmedName() << " " << list.scores[j];
    }
  }
  // More than ten pairs must take part, so a list of mostly partial or tied candidates fails.
  EXPECT_GT(compared, 10);
}

TEST(HelpIndexFile, RefusesBadLinesAndKeepsTheRest) {
  // Each case is one line of the index text, so its place in the list is the line number its error
  // names.
  const struct {
    const char* line;
    const char* error;  // "" for a line that is kept or skipped
  } cases[] = {
      {"15 revenue.html", ""},
      {"# a comment", ""},
      {"   ", ""},
      {"9\taccounts.html\r", ""},
      {"x revenue.html", "line 5: a topic number must come first"},
      {"-3 revenue.html", "line 6: a topic number must come first"},
      {"12", "line 7: no file name"},
      {"13 ../secret.html", "line 8: \"../secret.html\" is not an HTML file of the help folder"},
      {"14 /etc/passwd.html", "line 9: \"/etc/passwd.html\" is not an HTML file of the help folder"},
      {"16 notes.txt", "line 10: \"notes.txt\" is not an HTML file of the help folder"},
      {"15 other.html", "line 11: topic 15 is listed twice"},
      {"99999999999999999999 big.html", "line 12: a topic number must come first"},
  };
  std::string text;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    text += std::string(c.line) + "\n";
    // Only cases with an error message add to the expected errors, in line order.
    if (*c.error) expected.emplace_back(c.error);
  }
  const HelpIndex index = ParseHelpIndex(text);
  EXPECT_EQ(index.errors, expected);
  // Tabs and a trailing carriage return are accepted, comments and blank lines add nothing, and a
  // topic listed twice keeps its first file.
  EXPECT_EQ(index.files, (std::map<int, std::string>{{9, "accounts.html"}, {15, "revenue.html"}}));
}

TEST(HelpIndexFile, AMissingIndexIsOneError) {
  // An index that cannot be read gives one error and no files.
  const HelpIndex index = LoadHelpIndex("/nonexistent-help-folder");
  ASSERT_EQ(index.errors.size(), 1u);
  EXPECT_NE(index.errors[0].find("cannot read the help index"), std::string::npos);
  EXPECT_TRUE(index.files.empty());
}

}  // namespace
}  // namespace keldray
