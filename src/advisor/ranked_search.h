#pragma once

// The ranked search: every typed word that begins a keyword votes for the fields of the keyword
// lines it begins; a word that begins none is skipped and reported. A field's score adds, for
// each word, its best vote:
//
//   vote = weight of the keyword line x (1 when the word is the keyword, or another form of it
//          that the vocabulary does not hold itself; kPrefixShare when the word only begins it)
//          x (1 for the first field of the line; kLaterShare for the others: a line names its
//          usual field first)
//   weight of a line = ln(1 + fields in the vocabulary / fields on the line)
//
// so a word that names one field weighs about five times one that names most. The small words
// that list nearly every field (AND, OF, TOTAL) do not vote: they are known, never reported as
// unknown, and change no order. To a field the keywords found, each typed word in the best of
// the field's shown names (its own or a synonym line; a small word counts there once another
// word is in the same name) adds kNameShare: "Office equipment" goes first to the fixed assets
// that are shown under that name, before the expenses that only share its words.

#include <bitset>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/cell_table.h"

namespace keldray {

struct SynonymEntry;

using CellSet = std::bitset<kCellCount + 1>;

struct FieldMatch {
  int cell = -1;
  double score = 0;
  std::vector<std::string> matched;  // the typed words that voted for the field, in typed order
};

struct RankedResult {
  std::vector<std::string> words;    // every typed word, in capitals
  std::vector<std::string> ignored;  // the words that begin no keyword
  std::vector<FieldMatch> fields;    // every field some word voted for, best first
};

class RankedVocabulary {
 public:
  static constexpr double kPrefixShare = 0.6;
  static constexpr double kNameShare = 0.5;
  static constexpr double kLaterShare = 0.7;
  // A line listing this share of the vocabulary's fields or more is one of the small words.
  static constexpr double kSmallWordShare = 0.75;

  // keywordLines sorted by character code, as the advisor keeps them.
  void Build(const std::vector<std::string>& keywordLines, const std::vector<SynonymEntry>& synonyms,
             const CellTable& cells);

  // The cells each line of the vocabulary lists, for the search by prefixes alone: the cells of
  // every keyword line that begins with the word.
  CellSet PrefixCells(std::string_view word) const;

  // The typed text scored: fields best first, ties in the order of their first [Synonyms] line.
  RankedResult Search(std::string_view text) const;

 private:
  struct Line {
    std::string keyword;  // as written
    std::string plain;    // capitals and digits
    std::string form;     // SearchForm(plain)
    CellSet cells;
    std::vector<int> cellList;  // in the line's order
    double weight = 0;          // 0 for the small words
  };
  // Raises votes to the word's best vote for each cell; false when it begins no keyword line.
  bool VoteByKeywords(std::string_view shown, const std::string& plain, std::vector<double>& votes) const;

  std::vector<Line> lines_;                                      // in keyword order
  std::vector<int> byPlain_, byForm_;                            // line indexes sorted by plain and by search form
  std::unordered_map<std::string, std::vector<int>> nameWords_;  // search form -> names holding it
  std::vector<int> nameCell_;                                    // the cell of each name
  std::unordered_set<std::string> smallForms_;
  std::vector<int> order_;  // cell -> place in the list's order (ties)
};

// The cells a keyword line lists: the first number always, then up to the first that reads as 0.
CellSet LineCells(const std::string& line, const CellTable& cells);

}  // namespace keldray
