// libFuzzer target: the advisor's vocabulary and searches. Lines starting with "S=" are synonym
// values, "K=" keyword values; every other line is typed into the key-word box and the list is
// drawn at a top offset taken from the line's length. Nothing may crash or hang, every row
// box must be one of the list's 14, and the ranked list must explain itself: each field once,
// best first, with words that were typed, and only typed words reported as not known.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "advisor/advisor.h"
#include "model/cell_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static keldray::CellTable cells = [] {
    keldray::CellTable t;
    keldray::BuildCellTable(t);
    return t;
  }();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> synonyms, keywords, searches;
  while (!input.empty()) {
    const auto end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.starts_with("S=")) {
      synonyms.emplace_back(line.substr(2));
    } else if (line.starts_with("K=")) {
      keywords.emplace_back(line.substr(2));
    } else {
      searches.emplace_back(line);
    }
  }
  keldray::DataEntryAdvisor advisor;
  advisor.SetVocabulary(synonyms, keywords, cells);
  searches.emplace_back();
  for (const std::string& text : searches) {
    advisor.Match_KeyWords(cells, text);
    const keldray::AdvisorPage page = advisor.Show_Candidates(cells, static_cast<int>(text.size() % 40));
    if (page.rows.size() > keldray::kAdvisorRows || page.fieldRowsShown > page.rowCount) std::abort();
    const keldray::RankedResult& search = advisor.LastSearch();
    const auto typed = [&search](const std::string& word) {
      return std::find(search.words.begin(), search.words.end(), word) != search.words.end();
    };
    if (!std::all_of(search.ignored.begin(), search.ignored.end(), typed)) std::abort();
    std::vector<int> seen;
    for (std::size_t i = 0; i < search.fields.size(); ++i) {
      const keldray::FieldMatch& field = search.fields[i];
      if (!keldray::IsModelCell(field.cell) || std::find(seen.begin(), seen.end(), field.cell) != seen.end())
        std::abort();
      if (!keldray::DataEntryAdvisor::IsCandidate(cells[field.cell])) std::abort();
      if (i > 0 && field.score > search.fields[i - 1].score + 1e-9) std::abort();
      if (!std::all_of(field.matched.begin(), field.matched.end(), typed)) std::abort();
      seen.push_back(field.cell);
    }
    for (int c = 1; c <= keldray::kCellCount; ++c) {
      if (cells[c].BoxFH < -1 || cells[c].BoxFH > keldray::kAdvisorRows || (cells[c].Marks & 0x8)) std::abort();
    }
  }
  return 0;
}
