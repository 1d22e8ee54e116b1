// The search: words typed into the key-word box against the keyword lines.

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
  std::string word = Next_Word(rest);
  if (!word.empty()) {
    Match_KeyWord(cells, word, false);
    for (word = Next_Word(rest); !word.empty(); word = Next_Word(rest)) Match_KeyWord(cells, word, true);
  } else {
    for (int cell = 1; cell <= cells.CellCount(); ++cell) {
      std::uint16_t& m = cells[cell].Marks;
      m = static_cast<std::uint16_t>(IsEnterableCell(cells, cell) ? m | kCandidateMark : m & ~kCandidateMark);
    }
  }

  std::vector<int> candidates;
  for (int cell = 1; cell <= cells.CellCount(); ++cell) {
    if (IsCandidate(cells[cell])) candidates.push_back(cell);
  }
  // Comparing the cells, not only their number, keeps a list of the same length from standing
  // when the words now find other fields.
  if (drawn_ && *drawn_ == candidates) return false;
  drawn_ = std::move(candidates);
  return true;
}

}  // namespace keldray
