#pragma once

// The Data Entry Advisor: from the words of an account's name to the fields it can be entered in.
//
// A search, end to end:
//   ReadAdvisorSections   [Synonyms] and [KeyWords] of the profile, once: the list's order and the
//                         synonym lines, and the keyword lines sorted by character code
//   Match_KeyWords(text)  upper case; each word (Next_Word) matches every keyword line it begins;
//                         the first word sets the candidate marks, each further word keeps only the
//                         cells it matches too; no word at all lists the enterable cells.
//                         When that leaves nothing (a word nobody foresaw, an inflected form), the
//                         ranked search (ranked_search.h) lists every field some known word votes
//                         for; either way the fields are listed best first
//   Show_Candidates(top)  the synonym list in its order, reduced to the candidates' entries: field
//                         rows and indented synonym lines, 14 from the top offset; each shown field
//                         gets its row in BoxFH so that ShowCell writes its value there
//
// The window draws the page; the command line prints the whole list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advisor/ranked_search.h"
#include "files/profile.h"
#include "model/cell_table.h"
#include "model/host.h"

namespace keldray {

inline constexpr int kAdvisorRows = 14;           // rows of the list on screen
inline constexpr int kAdvisorPage = 13;           // rows a page of the scroll bar moves
inline constexpr int kAdvisorLastKey = 1000;      // keys K0 to K1000 are read
inline constexpr int kAdvisorSynonymIndent = 12;  // blanks before a synonym line's text
inline constexpr std::string_view kAdvisorMissingText =
    "Data Entry Advisor is not properly defined in your KELDRAY.INI file. You may need to re-install your software.";

// One line of [Synonyms]: "number,text". An empty text makes a field entry (the cell's own row).
struct SynonymEntry {
  int FileNumber = 0;  // as read; may name no cell
  int Cell = -1;       // the first cell with that FileNumber; -1 when none, and then never shown
  std::string Text;
  bool IsField() const { return Text.empty(); }
};

// What the list says when a search finds no field, naming the words it did not know.
std::string NothingFoundText(const std::vector<std::string>& ignored);
// Why a listed field is there: the typed words that found it and those that did not; "" when
// nothing was typed or the field is not in the last search.
std::string MatchText(const RankedResult& search, int cell);

struct AdvisorRow {
  enum class Kind { Field, Synonym };
  Kind kind = Kind::Field;
  int cell = -1;
  std::string text;  // a field's trimmed name, or the synonym's text
};

// What the list shows from a top offset.
struct AdvisorPage {
  std::vector<AdvisorRow> rows;  // rows 1 to 14 in order; fewer when the list ends
  int rowCount = 0;              // rows of the whole list
  int fieldRowsShown = 0;
  int scrollMaximum = 0;  // rowCount - 14, or 0 when the list fits
};

// Removes the next word from text and returns it; "" when no word is left. A word starts with a
// digit or a capital letter and goes on with digits, capitals and "-"; everything else separates,
// lower-case letters included.
std::string Next_Word(std::string& text);

// A number as the vocabulary writes it: leading blanks, an optional sign, digits and an optional
// fraction, rounded; nothing readable is 0. No value when it does not fit 16 bits.
std::optional<int> ReadVocabularyNumber(std::string_view text);

// The values of a vocabulary section's keys K0, K1 ... up to the first missing or empty one, at
// K1000 at the latest. Keys match without regard to case; only a key's first entry counts.
std::vector<std::string> ReadAdvisorSection(const Profile& profile, std::string_view section);

// The cells an empty search lists: those with a box on the chart that take typing in Data Entry
// Mode, and Number of Shares and Price/Earnings Ratio.
bool IsEnterableCell(const CellTable& cells, int cell);

class DataEntryAdvisor {
 public:
  // Reads both sections of the profile. Either one missing or empty: the warning, once.
  void ReadAdvisorSections(const Profile& profile, const CellTable& cells, Host& host);
  // The vocabulary from the values of the two sections' keys, in key order. True when neither is
  // empty.
  bool SetVocabulary(const std::vector<std::string>& synonyms, std::vector<std::string> keywords,
                     const CellTable& cells);

  const std::vector<SynonymEntry>& SynonymList() const { return synonyms_; }
  const std::vector<std::string>& KeywordList() const { return keywords_; }

  // Marks the cells of every keyword line that begins with word: as the candidates (andFlag off),
  // or keeping only the candidates also marked (andFlag on).
  void Match_KeyWord(CellTable& cells, std::string_view word, bool andFlag) const;
  // The whole search. True when the candidates differ from those last drawn: the list is then
  // drawn anew from its top.
  bool Match_KeyWords(CellTable& cells, std::string_view text);

  // The page at the top offset. Each shown field's BoxFH becomes its row (1 to 14), every other
  // cell's -1.
  AdvisorPage Show_Candidates(CellTable& cells, int top) const;
  // Every row of the list, for printing.
  std::vector<AdvisorRow> CandidateRows(const CellTable& cells) const;
  // The last search explained: its words, those it did not know, and the listed fields in list
  // order with their scores and the words that found them. No fields for an empty search.
  const RankedResult& LastSearch() const { return lastSearch_; }

  static bool IsCandidate(const CellDef& cell);

 private:
  std::vector<SynonymEntry> synonyms_;
  std::vector<std::string> keywords_;      // sorted by character code
  std::optional<std::vector<int>> drawn_;  // the candidates, in list order, when last drawn
  RankedVocabulary ranked_;
  RankedResult lastSearch_;
};

}  // namespace keldray
