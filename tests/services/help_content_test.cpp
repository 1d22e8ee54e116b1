// The help pages as shipped: every topic the program opens has a page with a title, every link
// leads to a page, and every worked example is what the model computes.
#include <gtest/gtest.h>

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

const std::string kFolder = KELDRAY_HELP_SOURCE;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Title(const std::string& html) {
  std::smatch m;
  return std::regex_search(html, m, std::regex("<title>([^<]*)</title>")) ? m[1].str() : std::string();
}

std::string Unescaped(std::string text) {
  for (std::size_t at; (at = text.find("&amp;")) != std::string::npos;) text.replace(at, 5, "&");
  return text;
}

std::vector<int> NamedTopics() {
  std::vector<int> topics = {kContentsTopic,          help::kAccounts,    help::kTimePeriod, help::kFunding,
                             help::kCriticalKeldrays, help::kDescription, help::kOwner,      help::kAdvisor,
                             help::kGlossary,         help::kBridge,      help::kSensitivity,
                             help::kOnTheWeb,         help::kSettings};
  for (const CellHelpTopicRow& row : CellHelpTopics()) topics.push_back(row.topic);
  return topics;
}

TEST(HelpContent, EveryTopicTheProgramOpensHasAPageWithATitle) {
  const HelpIndex index = LoadHelpIndex(kFolder);
  EXPECT_TRUE(index.errors.empty()) << index.errors.front();
  EXPECT_EQ(CellHelpTopics().size(), 75u);
  for (int topic : NamedTopics()) {
    SCOPED_TRACE("topic " + std::to_string(topic));
    const auto entry = index.files.find(topic);
    ASSERT_NE(entry, index.files.end());
    const fs::path page = fs::path(kFolder) / entry->second;
    ASSERT_TRUE(fs::is_regular_file(page));
    EXPECT_FALSE(Title(Read(page)).empty());
  }
}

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
  std::set<std::string> reached = {index.files.at(kContentsTopic)};
  std::vector<std::string> queue(reached.begin(), reached.end());
  for (const std::string& page : pages) {
    const std::string html = Read(fs::path(kFolder) / page);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1].str();
      if (target == "style.css") continue;
      EXPECT_TRUE(pages.count(target)) << page << " links to " << target;
    }
  }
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

// An example is a table of figures typed in order and figures Keldray then shows.
struct ExampleRow {
  bool typed;
  int cell;
  std::string name;
  std::string value;
};

struct Example {
  bool dataEntryMode = false;
  std::vector<ExampleRow> rows;
};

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
    example.rows.push_back({(*it)[1] == "enter", std::stoi((*it)[2]), Unescaped((*it)[3]), (*it)[4]});
  }
  return example;
}

double Number(std::string text) {
  std::erase(text, ',');
  return std::stod(text);
}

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
    if (!example->dataEntryMode) {
      ASSERT_TRUE(model.LeaveDataEntryMode(false));
    }
    bool showsItsCell = false;
    int results = 0;
    for (const ExampleRow& row : example->rows) {
      SCOPED_TRACE(row.name);
      showsItsCell |= row.cell == topic.cell;
      EXPECT_EQ(model.cells[row.cell].TrimmedName(), row.name);
      if (row.typed) {
        ASSERT_TRUE(CellAcceptsTyping(model, row.cell)) << "the box of " << row.name << " takes no typing";
        EXPECT_TRUE(model.EnterValue(row.cell, Number(row.value))) << host.LastText();
      } else {
        ++results;
        EXPECT_EQ(model.FormatCellValue(model.cells[row.cell].Value, row.cell), row.value);
      }
    }
    EXPECT_TRUE(showsItsCell) << "the example does not show the page's own figure";
    EXPECT_GT(results, 0);
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
  }
}

TEST(HelpIndexFile, RefusesBadLinesAndKeepsTheRest) {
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
    if (*c.error) expected.emplace_back(c.error);
  }
  const HelpIndex index = ParseHelpIndex(text);
  EXPECT_EQ(index.errors, expected);
  EXPECT_EQ(index.files, (std::map<int, std::string>{{9, "accounts.html"}, {15, "revenue.html"}}));
}

TEST(HelpIndexFile, AMissingIndexIsOneError) {
  const HelpIndex index = LoadHelpIndex("/nonexistent-help-folder");
  ASSERT_EQ(index.errors.size(), 1u);
  EXPECT_NE(index.errors[0].find("cannot read the help index"), std::string::npos);
  EXPECT_TRUE(index.files.empty());
}

}  // namespace
}  // namespace keldray
