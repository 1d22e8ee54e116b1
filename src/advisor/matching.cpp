// The search: words typed into the key-word box against the keyword lines.

#include <algorithm>
#include <string>

#include "advisor/advisor.h"

namespace keldray {

namespace {

constexpr std::uint16_t kCandidateMark = marks::AdvisorA;  // the cell is listed
constexpr std::uint16_t kMatchMark = marks::AdvisorB;      // matched by the word in hand

bool StartsWord(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }
bool ContinuesWord(char c) { return StartsWord(c) || c == '-'; }

void MarkFileNumber(CellTable& cells, int fileNumber) {
  for (int cell = 1; cell <= cells.CellCount(); ++cell) {
    if (cells[cell].FileNumber == fileNumber) {
      cells[cell].Marks |= kMatchMark;
      return;
    }
  }
}

// The cells of one keyword line: the first number always, then up to the first that reads as 0.
void MarkLine(CellTable& cells, std::string line) {
  Next_Word(line);  // the keyword itself
  bool first = true;
  for (std::string word = Next_Word(line); !word.empty(); word = Next_Word(line), first = false) {
    const std::optional<int> number = ReadVocabularyNumber(word);
    if (number && *number == 0 && !first) return;
    if (number) MarkFileNumber(cells, *number);
  }
}

}  // namespace

std::string Next_Word(std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && !StartsWord(text[start])) ++start;
  if (start == text.size()) {
    text.clear();
    return {};
  }
  std::size_t end = start + 1;
  while (end < text.size() && ContinuesWord(text[end])) ++end;
  std::string word = text.substr(start, end - start);
  text.erase(0, end);
  return word;
}

bool IsEnterableCell(const CellTable& cells, int cell) {
  if (cell == kNumberOfShares || cell == kPriceEarningsRatio) return true;
  const CellDef& c = cells[cell];
  return c.BoxFA >= 0 && !c.Has(flags::Ratio) && !c.Has(flags::Derived) && !c.Has(flags::NeverEntered);
}

bool DataEntryAdvisor::IsCandidate(const CellDef& cell) { return (cell.Marks & kCandidateMark) != 0; }

void DataEntryAdvisor::Match_KeyWord(CellTable& cells, std::string_view word, bool andFlag) const {
  for (const std::string& line : keywords_) {
    const int order = line.compare(0, word.size(), word);
    if (order > 0) break;  // sorted: no later line begins with the word
    if (order == 0) MarkLine(cells, line);
  }
  for (int cell = 1; cell <= cells.CellCount(); ++cell) {
    std::uint16_t& m = cells[cell].Marks;
    if (!(m & kMatchMark)) {
      m &= static_cast<std::uint16_t>(~kCandidateMark);
    } else {
      m &= static_cast<std::uint16_t>(~kMatchMark);
      if (!andFlag) m |= kCandidateMark;
    }
  }
}

bool DataEntryAdvisor::Match_KeyWords(CellTable& cells, std::string_view text) {
  std::string rest(text);
  for (char& c : rest) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  lastSearch_ = ranked_.Search(text);
  CellSet candidates;
  bool ranked = true;
  std::string word = Next_Word(rest);
  if (!word.empty()) {
    // Every word begins a keyword of each field: the list the window has always shown.
    candidates = ranked_.PrefixCells(word);
    for (word = Next_Word(rest); !word.empty() && candidates.any(); word = Next_Word(rest)) {
      candidates &= ranked_.PrefixCells(word);
    }
    // Otherwise every field a known word votes for.
    if (candidates.none()) {
      for (const FieldMatch& field : lastSearch_.fields) candidates.set(static_cast<std::size_t>(field.cell));
    }
  } else if (lastSearch_.words.empty()) {
    ranked = false;
    for (int cell = 1; cell <= cells.CellCount(); ++cell) {
      if (IsEnterableCell(cells, cell)) candidates.set(static_cast<std::size_t>(cell));
    }
  } else {
    // Words the keyword search never read as such: a lone "&", accented or other letters.
    candidates.set();
    for (const std::string& typed : lastSearch_.words) candidates &= ranked_.PrefixCells(typed);
    if (candidates.none()) {
      for (const FieldMatch& field : lastSearch_.fields) candidates.set(static_cast<std::size_t>(field.cell));
    }
  }
  std::erase_if(lastSearch_.fields,
                [&](const FieldMatch& f) { return !candidates.test(static_cast<std::size_t>(f.cell)); });
  if (ranked) {
    // Candidates no word voted for (found by small words only) follow, in the list's own order.
    CellSet scored;
    for (const FieldMatch& field : lastSearch_.fields) scored.set(static_cast<std::size_t>(field.cell));
    for (const SynonymEntry& entry : synonyms_) {
      const auto cell = static_cast<std::size_t>(entry.Cell);
      if (!IsModelCell(entry.Cell) || !candidates.test(cell) || scored.test(cell)) continue;
      scored.set(cell);
      lastSearch_.fields.push_back({entry.Cell, 0.0, {}});
    }
  }

  std::vector<int> order;
  for (int cell = 1; cell <= cells.CellCount(); ++cell) {
    std::uint16_t& m = cells[cell].Marks;
    m = static_cast<std::uint16_t>(candidates.test(static_cast<std::size_t>(cell)) ? m | kCandidateMark
                                                                                   : m & ~kCandidateMark);
    if (!ranked && candidates.test(static_cast<std::size_t>(cell))) order.push_back(cell);
  }
  if (ranked) {
    for (const FieldMatch& field : lastSearch_.fields) order.push_back(field.cell);
  }
  // Comparing the cells in their order, not only their number, keeps a list of the same length
  // from standing when the words now find other fields or rank them otherwise.
  if (drawn_ && *drawn_ == order) return false;
  drawn_ = std::move(order);
  return true;
}

std::string NothingFoundText(const std::vector<std::string>& ignored) {
  if (ignored.empty()) return "Nothing found.";
  std::string text = "Nothing found. Not known: ";
  for (std::size_t i = 0; i < ignored.size(); ++i) text += (i ? ", " : "") + ignored[i];
  return text;
}

std::string MatchText(const RankedResult& search, int cell) {
  const auto field =
      std::find_if(search.fields.begin(), search.fields.end(), [cell](const FieldMatch& f) { return f.cell == cell; });
  if (search.words.empty() || field == search.fields.end()) return {};
  std::string found, unused;
  for (const std::string& word : search.words) {
    const bool matched = std::find(field->matched.begin(), field->matched.end(), word) != field->matched.end();
    std::string& list = matched ? found : unused;
    list += (list.empty() ? "" : ", ") + word;
  }
  std::string text = "Found by: " + (found.empty() ? std::string("-") : found);
  if (!unused.empty()) text += ".  Not used: " + unused;
  return text;
}

}  // namespace keldray
