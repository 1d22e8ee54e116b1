/*
 * Holds the colour table for every scheme and colour class and looks a colour up in it. The class
 * is the first letter of the tag, with "P" for an empty tag, and the kind picks one of the entry's
 * four colours.
 */
#include "ui/kit/colour_table.h"

#include <array>

namespace keldray {

namespace {

constexpr Rgb kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0x0000FF, kLightYellow = 0xFFFF80, kYellow = 0xFFFF00,
              kLightGrey = 0xC0C0C0, kPaleBlue = 0xD0E8F0, kCyan = 0x00FFFF;

// fore and back answer kinds 'F' and 'B', and text and edit answer 'T' and 'E'.
struct Entry {
  Rgb fore, back, text, edit;
};

// Black on white for both kinds; most classes of the monochrome scheme use it.
constexpr Entry kPlainMono{kBlack, kWhite, kBlack, kWhite};

// [scheme][class A..Q]
constexpr std::array<std::array<Entry, 17>, 3> kTable = {{
    {{kPlainMono, kPlainMono, kPlainMono, kPlainMono, kPlainMono, kPlainMono, kPlainMono, kPlainMono, kPlainMono,
      kPlainMono, Entry{kBlack, kLightGrey, kBlack, kLightGrey}, Entry{kWhite, kBlack, kBlack, kWhite}, kPlainMono,
      Entry{kBlack, kWhite, kBlack, kBlack}, kPlainMono, kPlainMono, kPlainMono}},
    {{Entry{kBlue, kLightYellow, kBlack, kLightYellow}, Entry{kBlue, kLightGrey, kBlack, kLightGrey},
      Entry{kBlue, kLightGrey, kBlack, kLightGrey}, Entry{kBlue, kPaleBlue, kBlack, kPaleBlue},
      Entry{kBlue, kPaleBlue, kBlack, kPaleBlue}, Entry{kBlue, kPaleBlue, kBlack, kPaleBlue},
      Entry{kBlue, kPaleBlue, kBlack, kPaleBlue}, Entry{kBlue, kLightGrey, kBlack, kLightGrey}, kPlainMono, kPlainMono,
      Entry{kBlue, kLightGrey, kBlue, kLightGrey}, Entry{kWhite, kBlack, kBlack, kLightGrey}, kPlainMono,
      Entry{kBlack, kLightGrey, kBlack, kLightGrey}, Entry{kBlue, kWhite, kBlue, kWhite},
      Entry{kBlue, kWhite, kBlue, kWhite}, kPlainMono}},
    {{Entry{kBlue, kYellow, kBlack, kYellow}, Entry{kBlue, kLightGrey, kBlack, kLightGrey},
      Entry{kBlue, kLightGrey, kBlack, kLightGrey}, Entry{kBlue, kCyan, kBlack, kCyan},
      Entry{kBlue, kCyan, kBlack, kCyan}, Entry{kBlue, kCyan, kBlack, kCyan}, Entry{kBlue, kCyan, kBlack, kCyan},
      Entry{kBlue, kLightGrey, kBlack, kLightGrey}, kPlainMono, kPlainMono, Entry{kBlue, kLightGrey, kBlue, kLightGrey},
      Entry{kWhite, kBlack, kBlack, kLightGrey}, kPlainMono, Entry{kBlack, kLightGrey, kBlack, kLightGrey},
      Entry{kBlue, kWhite, kBlue, kWhite}, Entry{kBlue, kWhite, kBlue, kWhite}, kPlainMono}},
}};

}  // namespace

Rgb NewColor(int scheme, std::string_view tag, char kind, const std::function<void()>& invalid) {
  // For example, NewColor(1, "", 'B') takes class 'P', which is index 15 in scheme 1, and gives
  // that entry's back colour, kWhite.
  const char colourClass = tag.empty() ? 'P' : tag.front();
  // Only the first letter of the tag is checked, so "Jx" and "J" give the same colour.
  if (scheme < 0 || scheme > 2 || colourClass < 'A' || colourClass > 'Q') {
    if (invalid) invalid();
    return kBlack;
  }
  // The class letter minus 'A' is the index from 0 to 16.
  const Entry& e = kTable[scheme][colourClass - 'A'];
  switch (kind) {
    case 'F':
      return e.fore;
    case 'B':
      return e.back;
    case 'T':
      return e.text;
    case 'E':
      return e.edit;
    // An unknown kind gives black without calling invalid.
    default:
      return kBlack;
  }
}

}  // namespace keldray
