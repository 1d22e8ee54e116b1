#pragma once

// How the ranked search reads words: the typed text split into words, each with the form the
// person sees and the form it is compared in. Both the keywords and the typed words go through
// SearchForm, so that "Telephones", "TELEPHONE" and "telephone" meet, and so do "labour" and
// "labor", "amortisation" and "amortization", "Non-controlling" and "noncontrolling".

#include <string>
#include <string_view>
#include <vector>

namespace keldray {

struct TypedWord {
  std::string shown;               // as typed, in capitals (accented letters kept, "&" shown as AND)
  std::string plain;               // capitals A to Z and digits only: accents folded, hyphens dropped
  std::vector<std::string> parts;  // a hyphenated word's pieces in plain form; empty otherwise
};

// Splits text into words. Letters (accented Latin ones included), digits and "-" inside a word
// make words; a lone "&" is the word AND; anything else separates. A word is at most 64
// characters; the rest of a longer run is dropped.
std::vector<TypedWord> SplitTypedText(std::string_view text);

// The comparable form of a plain word: the common inflections taken off (plural, -ing, -ed) and
// British and American spellings brought together. Short words are kept as they are.
std::string SearchForm(std::string_view plain);

// A keyword of the vocabulary in plain form: capitals and digits, hyphens dropped.
std::string PlainKeyword(std::string_view keyword);

}  // namespace keldray
