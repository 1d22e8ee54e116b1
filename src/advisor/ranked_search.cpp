// The ranked search over the advisor's vocabulary.

#include "advisor/ranked_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "advisor/advisor.h"
#include "advisor/word_forms.h"

namespace keldray {

namespace {

// True when every byte is below 0x80; VoteByKeywords compares the word as typed against the
// keywords as written only for such words.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Calls visit(i) for every index i of sorted (ordered by key(i)) whose key begins with prefix.
template <typename Key, typename Visit>
void ForEachWithPrefix(const std::vector<int>& sorted, std::string_view prefix, Key key, Visit visit) {
  // sorted must be ascending by key(i); the first index whose key is not less than prefix starts
  // the run of keys that begin with it, since all such keys sort together.
  auto it = std::lower_bound(sorted.begin(), sorted.end(), prefix,
                             [&](int i, std::string_view p) { return std::string_view(key(i)) < p; });
  // The loop stops at the first key that does not begin with prefix; an empty prefix visits every
  // index.
  for (; it != sorted.end() && std::string_view(key(*it)).starts_with(prefix); ++it) visit(*it);
}

// The cells of a keyword line in its order: the first number always, then up to the first that
// reads as 0.
std::vector<int> LineCellList(const std::string& line, const CellTable& cells) {
  // Each number after the keyword names the first cell with that file number; a number naming no
  // cell adds nothing.
  std::vector<int> list;
  std::string rest = line;
  Next_Word(rest);  // the keyword itself
  bool first = true;
  for (std::string word = Next_Word(rest); !word.empty(); word = Next_Word(rest), first = false) {
    const std::optional<int> number = ReadVocabularyNumber(word);
    // For "SALES 12 0 7" only the cell of 12 is listed: the 0 ends the line before 7 is read. A 0
    // in first place is looked up like any other number.
    if (number && *number == 0 && !first) break;
    // ReadVocabularyNumber reads unreadable text as 0, so only values outside 16 bits are skipped
    // here.
    if (!number) continue;
    for (int cell = 1; cell <= cells.CellCount(); ++cell) {
      if (cells[cell].FileNumber == *number) {
        // A cell named twice keeps its first place, which decides whether it gets the full vote or
        // kLaterShare.
        if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
        break;
      }
    }
  }
  return list;
}

}  // namespace

CellSet LineCells(const std::string& line, const CellTable& cells) {
  CellSet set;
  for (int cell : LineCellList(line, cells)) set.set(static_cast<std::size_t>(cell));
  return set;
}

void RankedVocabulary::Build(const std::vector<std::string>& keywordLines, const std::vector<SynonymEntry>& synonyms,
                             const CellTable& cells) {
  lines_.clear();
  CellSet all;
  for (const std::string& text : keywordLines) {
    std::string rest = text;
    Line line;
    line.keyword = Next_Word(rest);
    line.plain = PlainKeyword(line.keyword);
    line.form = SearchForm(line.plain);
    line.cellList = LineCellList(text, cells);
    for (int cell : line.cellList) line.cells.set(static_cast<std::size_t>(cell));
    all |= line.cells;
    lines_.push_back(std::move(line));
  }
  // fields counts the distinct cells over all lines; the floor of 1 keeps the divisions below
  // finite for a vocabulary with no cells.
  const double fields = static_cast<double>(std::max<std::size_t>(all.count(), 1));
  std::unordered_map<std::string, bool> small;  // forms of the small words
  for (const Line& line : lines_) {
    // With 40 fields a line of 30 cells or more is small. Its search form is marked, so every line
    // of that form weighs 0, shorter ones included.
    if (static_cast<double>(line.cellList.size()) >= kSmallWordShare * fields) small[line.form] = true;
  }
  for (Line& line : lines_) {
    const auto count = static_cast<double>(line.cellList.size());
    // With 40 fields a one-cell line weighs ln(41) ≈ 3.71 and a 29-cell line ln(1 + 40/29) ≈ 0.87.
    // A line with no cells weighs 0.
    line.weight = count == 0 || small.count(line.form) ? 0 : std::log(1 + fields / count);
  }

  byPlain_.resize(lines_.size());
  std::iota(byPlain_.begin(), byPlain_.end(), 0);
  byForm_ = byPlain_;
  // The stable sorts keep keyword order among equal keys, so ForEachWithPrefix visits those lines
  // in keyword order.
  std::stable_sort(byPlain_.begin(), byPlain_.end(),
                   [this](int a, int b) { return lines_[a].plain < lines_[b].plain; });
  std::stable_sort(byForm_.begin(), byForm_.end(), [this](int a, int b) { return lines_[a].form < lines_[b].form; });

  smallForms_.clear();
  for (const auto& [form, yes] : small) smallForms_.insert(form);
  // Cells with no [Synonyms] line keep the largest place and so come last among equal scores.
  order_.assign(kCellCount + 1, std::numeric_limits<int>::max());
  nameWords_.clear();
  nameCell_.clear();
  for (std::size_t i = 0; i < synonyms.size(); ++i) {
    const SynonymEntry& entry = synonyms[i];
    if (!IsModelCell(entry.Cell)) continue;
    // A cell with several lines takes the place of its first one.
    order_[static_cast<std::size_t>(entry.Cell)] =
        std::min(order_[static_cast<std::size_t>(entry.Cell)], static_cast<int>(i));
    // Each synonym entry of a model cell is one name; a field entry is searched under the cell's
    // trimmed name.
    const int name = static_cast<int>(nameCell_.size());
    nameCell_.push_back(entry.Cell);
    const std::string text = entry.IsField() ? std::string(cells[entry.Cell].TrimmedName()) : entry.Text;
    for (const TypedWord& word : SplitTypedText(text)) {
      std::vector<std::string> plains = word.parts;
      plains.push_back(word.plain);
      for (const std::string& plain : plains) {
        const std::string form = SearchForm(plain);
        if (form.empty()) continue;
        std::vector<int>& holders = nameWords_[form];
        // Names are numbered as they are added, so each form's holders stay ascending and each
        // name is held once, however often the form recurs in it.
        if (holders.empty() || holders.back() != name) holders.push_back(name);
      }
    }
  }
}

CellSet RankedVocabulary::PrefixCells(std::string_view word) const {
  CellSet set;
  // An empty word finds nothing rather than every line.
  if (word.empty()) return set;
  // lines_ is in keyword order.
  auto it = std::lower_bound(lines_.begin(), lines_.end(), word,
                             [](const Line& line, std::string_view w) { return std::string_view(line.keyword) < w; });
  // The binary search holds only because Build receives the keyword lines sorted by character
  // code, as the advisor keeps them.
  for (; it != lines_.end() && std::string_view(it->keyword).starts_with(word); ++it) set |= it->cells;
  return set;
}

bool RankedVocabulary::VoteByKeywords(std::string_view shown, const std::string& plain,
                                      std::vector<double>& votes) const {
  if (plain.empty()) return false;
  const std::string form = SearchForm(plain);
  bool known = false;
  auto vote = [&](int i) {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    // Full share when the line's plain text or search form equals the word's; kPrefixShare (0.6)
    // when the word only begins it.
    const double share = line.plain == plain || line.form == form ? 1.0 : kPrefixShare;
    double place = 1.0;
    for (int cell : line.cellList) {
      double& v = votes[static_cast<std::size_t>(cell)];
      // For a line of weight 2 matched fully, the first cell gets 2 and the others 1.4; matched by
      // prefix, 1.2 and 0.84. Taking the maximum makes a line visited again by another pass
      // harmless.
      v = std::max(v, line.weight * share * place);
      place = kLaterShare;
    }
    known = true;
  };
  // A word with bytes of 0x80 or more is compared by its plain text and form alone.
  if (IsAscii(shown)) {
    const std::string_view raw = shown;
    auto it = std::lower_bound(lines_.begin(), lines_.end(), raw,
                               [](const Line& line, std::string_view w) { return std::string_view(line.keyword) < w; });
    for (; it != lines_.end() && std::string_view(it->keyword).starts_with(raw); ++it) {
      vote(static_cast<int>(it - lines_.begin()));
    }
  }
  bool exact = false;
  ForEachWithPrefix(
      byPlain_, plain, [this](int i) -> const std::string& { return lines_[static_cast<std::size_t>(i)].plain; },
      [&](int i) {
        exact |= lines_[static_cast<std::size_t>(i)].plain == plain;
        vote(i);
      });
  // Other forms only for a word the vocabulary does not hold as it is: "accounts" must not
  // take the votes of ACCOUNTING, but "telephones" takes those of TELEPHONE.
  if (!exact) {
    // Reached only when no line's plain text equals the word exactly.
    ForEachWithPrefix(
        byForm_, form, [this](int i) -> const std::string& { return lines_[static_cast<std::size_t>(i)].form; }, vote);
  }
  // True even when every line found weighs 0: the small words are thus known, never reported, and
  // give no vote.
  return known;
}

RankedResult RankedVocabulary::Search(std::string_view text) const {
  RankedResult result;
  const std::vector<TypedWord> words = SplitTypedText(text);
  std::vector<double> score(kCellCount + 1, 0.0);
  std::vector<std::vector<int>> matched(kCellCount + 1);  // word indexes per cell
  std::vector<std::vector<int>> nameHits(nameCell_.size());
  // A name counts when a word other than the small ones is in it: "Other debtors" is the name
  // of other debtors, but "and" alone names nothing.
  std::vector<bool> namesHeld(nameCell_.size());
  std::vector<double> votes(kCellCount + 1);

  for (std::size_t w = 0; w < words.size(); ++w) {
    const TypedWord& word = words[w];
    result.words.push_back(word.shown);
    std::fill(votes.begin(), votes.end(), 0.0);
    // votes was cleared for this word, so each cell ends with this word's best vote alone.
    bool known = VoteByKeywords(word.shown, word.plain, votes);
    // A hyphenated word the vocabulary does not know whole is read as its pieces.
    if (!known) {
      // The pieces raise the same votes, so a cell keeps the best vote of any piece.
      for (const std::string& part : word.parts) known |= VoteByKeywords(part, part, votes);
    }
    if (!known) {
      result.ignored.push_back(word.shown);
      continue;
    }
    // Names are hit by the whole word's form and by each piece's form.
    std::vector<std::string> forms{SearchForm(word.plain)};
    for (const std::string& part : word.parts) forms.push_back(SearchForm(part));
    for (const std::string& form : forms) {
      const auto it = nameWords_.find(form);
      if (it == nameWords_.end()) continue;
      const bool small = smallForms_.count(form) > 0;
      for (int name : it->second) {
        std::vector<int>& hits = nameHits[static_cast<std::size_t>(name)];
        // A word is recorded once per name, however many of its forms the name holds.
        if (hits.empty() || hits.back() != static_cast<int>(w)) hits.push_back(static_cast<int>(w));
        // Only a word that is not small makes a name count, so a name hit by small words alone
        // orders nothing.
        if (!small) namesHeld[static_cast<std::size_t>(name)] = true;
      }
    }
    for (int cell = 1; cell <= kCellCount; ++cell) {
      // Cells with no positive vote gain neither score nor a matched word.
      if (votes[static_cast<std::size_t>(cell)] <= 0) continue;
      score[static_cast<std::size_t>(cell)] += votes[static_cast<std::size_t>(cell)];
      matched[static_cast<std::size_t>(cell)].push_back(static_cast<int>(w));
    }
  }

  // Each field's best shown name: the one that holds the most typed words.
  std::vector<std::size_t> bestName(kCellCount + 1, SIZE_MAX);
  for (std::size_t name = 0; name < nameHits.size(); ++name) {
    const auto cell = static_cast<std::size_t>(nameCell_[name]);
    if (!namesHeld[name]) continue;
    // Among names holding equally many typed words, the earliest name stays the best.
    if (bestName[cell] == SIZE_MAX || nameHits[name].size() > nameHits[bestName[cell]].size()) bestName[cell] = name;
  }
  for (int cell = 1; cell <= kCellCount; ++cell) {
    // A name only orders the fields the keywords found.
    const std::size_t name = bestName[static_cast<std::size_t>(cell)];
    if (name == SIZE_MAX || score[static_cast<std::size_t>(cell)] <= 0) continue;
    // Example: a best name holding two typed words adds 2 × 0.5 = 1.0 to the field's score.
    score[static_cast<std::size_t>(cell)] += kNameShare * static_cast<double>(nameHits[name].size());
    std::vector<int>& m = matched[static_cast<std::size_t>(cell)];
    m.insert(m.end(), nameHits[name].begin(), nameHits[name].end());
  }

  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (score[static_cast<std::size_t>(cell)] <= 0) continue;
    FieldMatch field;
    field.cell = cell;
    field.score = score[static_cast<std::size_t>(cell)];
    std::vector<int>& m = matched[static_cast<std::size_t>(cell)];
    // Word indexes from votes and from the name are merged, sorted and made unique, so matched
    // lists each typed word once, in typed order.
    std::sort(m.begin(), m.end());
    m.erase(std::unique(m.begin(), m.end()), m.end());
    for (int w : m) field.matched.push_back(words[static_cast<std::size_t>(w)].shown);
    result.fields.push_back(std::move(field));
  }
  std::stable_sort(result.fields.begin(), result.fields.end(), [this](const FieldMatch& a, const FieldMatch& b) {
    // Scores are sums of the same few weights; a hair's difference is a tie.
    if (std::abs(a.score - b.score) > 1e-9) return a.score > b.score;
    // Equal scores fall back to the place of the field's first [Synonyms] line.
    return order_[static_cast<std::size_t>(a.cell)] < order_[static_cast<std::size_t>(b.cell)];
  });
  return result;
}

}  // namespace keldray
