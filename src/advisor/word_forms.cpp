// Reading typed words for the ranked search.

#include "advisor/word_forms.h"

#include <array>
#include <cstdint>
#include <utility>

#include "model/utf8.h"

namespace keldray {

namespace {

constexpr std::size_t kLongestWord = 64;

// Latin-1 letters U+00C0 to U+00FF: the capital a person means and its plain A-to-Z spelling.
struct Accented {
  char32_t capital;
  const char* plain;
};

Accented FoldLatin1(char32_t c) {
  // Capitals and small letters share their plain form; the small ones are 0x20 above.
  static constexpr std::array<const char*, 32> kPlain = {"A", "A", "A", "A", "A", "A", "AE", "C", "E",  "E", "E",
                                                         "E", "I", "I", "I", "I", "D", "N",  "O", "O",  "O", "O",
                                                         "O", "",  "O", "U", "U", "U", "U",  "Y", "TH", "SS"};
  if (c == 0xD7 || c == 0xF7) return {0, ""};  // multiplication and division signs
  if (c == 0xDF) return {c, "SS"};
  if (c == 0xFF) return {0x178, "Y"};
  const char32_t capital = c >= 0xE0 ? c - 0x20 : c;
  return {capital, kPlain[capital - 0xC0]};
}

bool IsAsciiLetterOrDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A letter of another script: part of a word the search will not know, but a word all the same.
bool IsOtherLetter(char32_t c) { return c >= 0x100 && c != kNotUtf8 && !(c >= 0x2000 && c <= 0x2BFF); }

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }

bool HasVowel(std::string_view s) {
  for (char c : s) {
    if (IsVowel(c) || c == 'Y') return true;
  }
  return false;
}

// Takes one inflection off: plural, then -ing or -ed.
void StripInflection(std::string& w) {
  if (w.size() > 4 && EndsWith(w, "IES")) {
    w.replace(w.size() - 3, 3, "Y");
  } else if (w.size() > 4 &&
             (EndsWith(w, "SSES") || EndsWith(w, "XES") || EndsWith(w, "CHES") || EndsWith(w, "SHES"))) {
    w.resize(w.size() - 2);
  } else if (w.size() > 3 && w.back() == 'S' && !EndsWith(w, "SS") && !EndsWith(w, "US") && !EndsWith(w, "IS")) {
    w.pop_back();
  }
  std::size_t cut = 0;
  if (w.size() > 5 && EndsWith(w, "ING")) cut = 3;
  if (w.size() > 4 && EndsWith(w, "ED") && !EndsWith(w, "EED")) cut = 2;
  if (cut && HasVowel(std::string_view(w).substr(0, w.size() - cut))) {
    w.resize(w.size() - cut);
    // shipping, deferred: the doubled consonant goes; travelling loses one L (American spelling)
    const std::size_t n = w.size();
    if (n >= 3 && w[n - 1] == w[n - 2] && !IsVowel(w[n - 1]) && w[n - 1] != 'S' &&
        (w[n - 1] != 'L' || (n >= 6 && w[n - 3] == 'E'))) {
      w.pop_back();
    }
  }
}

// British and American spellings to one form.
void JoinSpellings(std::string& w) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"CHEQUE", "CHECK"},       {"PROGRAMME", "PROGRAM"}, {"LICENCE", "LICENSE"},   {"CATALOGUE", "CATALOG"},
      {"TYRE", "TIRE"},          {"ANALYSE", "ANALYZE"},   {"DEFENCE", "DEFENSE"},   {"ENQUIRY", "INQUIRY"},
      {"AESTHETIC", "ESTHETIC"}, {"GREY", "GRAY"},         {"JEWELLERY", "JEWELRY"}, {"STOREY", "STORY"},
  };
  for (const auto& [uk, us] : kWords) {
    if (w.starts_with(uk)) {
      w.replace(0, uk.size(), us);
      break;
    }
  }
  // labour, colour, harbour: -OUR after three letters or more
  if (w.size() >= 6 && EndsWith(w, "OUR")) w.erase(w.size() - 2, 1);
  // centre, litre
  if (w.size() >= 5 && EndsWith(w, "TRE")) w.replace(w.size() - 3, 3, "TER");
  // -ise/-ize, -isation/-ization: one letter for both
  for (std::size_t i = 1; i < w.size(); ++i) {
    if (w[i] == 'Z' && w[i - 1] == 'I') w[i] = 'S';
  }
  // a final silent E (lease, leasing, leased) after the stem is long enough
  if (w.size() > 4 && w.back() == 'E') w.pop_back();
}

}  // namespace

std::vector<TypedWord> SplitTypedText(std::string_view text) {
  std::vector<TypedWord> words;
  TypedWord word;
  std::string part;
  std::size_t length = 0;
  auto finishPart = [&] {
    if (!part.empty()) word.parts.push_back(std::move(part));
    part.clear();
  };
  auto finishWord = [&] {
    // A trailing hyphen belongs to no word.
    while (!word.shown.empty() && word.shown.back() == '-') word.shown.pop_back();
    finishPart();
    if (!word.shown.empty()) {
      if (word.parts.size() < 2) word.parts.clear();
      words.push_back(std::move(word));
    }
    word = TypedWord{};
    length = 0;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == '-' && !word.shown.empty()) {
      if (length < kLongestWord && word.shown.back() != '-') word.shown += '-';
      finishPart();
      continue;
    }
    if (c == '&') {
      finishWord();
      // "Fixtures & fittings": the word AND; "R&D", "SG&A": a separator inside a short form.
      const bool letterBefore = i >= 2 && IsAsciiLetterOrDigit(static_cast<unsigned char>(text[i - 2]));
      const bool letterAfter = i < text.size() && IsAsciiLetterOrDigit(static_cast<unsigned char>(text[i]));
      if (!letterBefore && !letterAfter) words.push_back({"AND", "AND", {}});
      continue;
    }
    std::string plain;
    char32_t capital = 0;
    if (IsAsciiLetterOrDigit(c)) {
      capital = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      plain = std::string(1, static_cast<char>(capital));
    } else if (c >= 0xC0 && c <= 0xFF) {
      const Accented folded = FoldLatin1(c);
      capital = folded.capital;
      plain = folded.plain;
    } else if (c == 0x152 || c == 0x153) {
      capital = 0x152;
      plain = "OE";
    } else if (IsOtherLetter(c)) {
      capital = c;
    }
    if (capital == 0) {
      finishWord();
      continue;
    }
    if (length >= kLongestWord) continue;
    ++length;
    AppendUtf8(word.shown, capital);
    word.plain += plain;
    part += plain;
  }
  finishWord();
  return words;
}

std::string PlainKeyword(std::string_view keyword) {
  std::string plain;
  for (char c : keyword) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) plain += c;
  }
  return plain;
}

std::string SearchForm(std::string_view plain) {
  std::string w(plain);
  if (w.size() <= 3) return w;
  StripInflection(w);
  JoinSpellings(w);
  return w;
}

}  // namespace keldray
