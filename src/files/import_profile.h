#pragma once

// Import profiles: how the lines of another program's text file feed the cells of a model.
//
// A profile is a section of KELDRAY.INI named after it. Its keys are K0, K1, ... K99, read in that
// order; the list ends at the first key whose value lacks a double quote followed by a comma.
//
//   value  = any-char label '"' ',' number [ ',' code [ ',' group ] ]
//   label  = the characters up to the first '"' that is followed by ','. The value's first
//            character stands for the opening quote, whatever it is.
//   number = the leading number of the text after that comma, rounded to a whole number: the
//            cell's FileNumber, or for code K the group to switch to.
//   code   = only the first character after the next comma counts, in any letter case:
//              S  set the cell to the line's last number
//              -  subtract the last number
//              P  add the number before the last one
//              M  subtract the number before the last one
//              F  add the number before the last one, and add (that number - the last number)
//                 to Other Funding Adjustment
//              K  no cell: the lines that follow are read in group `number`
//            anything else, or nothing: add the last number.
//   group  = the leading number after the first comma from the code's character on (so "55,,3"
//            still has group 3), rounded; 0 when missing. The entry applies only in that group.
//
// A label ending in "*" matches every line that begins with the characters before the "*". Any
// other label matches a line that begins with it (in any letter case) and then goes on with a
// double quote, a blank and a double quote, or two blanks. So "Revenue" matches the line
// `Revenue"   ,  1000` but not `Revenue (Volume) Increase %  4`, nor a line that is just `Revenue`.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/profile.h"
#include "model/cell_table.h"
#include "model/host.h"

namespace keldray {

enum class ImportCode : std::int16_t {
  Add,                 // the last number is added to the cell
  Set,                 // S
  Subtract,            // -
  AddBeforeLast,       // P
  SubtractBeforeLast,  // M
  Funding,             // F
  Group,               // K
};

struct ImportEntry {
  std::string label;
  std::int16_t number = 0;  // FileNumber of the cell fed, or the group a K entry switches to
  ImportCode code = ImportCode::Add;
  std::int16_t group = 0;  // the entry applies only while this group is current
};

// The loaded profile. It stays loaded until another one is asked for, so importing twice with
// the same profile reads KELDRAY.INI once.
struct ImportProfile {
  static constexpr std::size_t kMaxEntries = 100;

  std::string name;  // the section it came from; empty while none is loaded
  std::vector<ImportEntry> entries;
};

// One profile value; nothing when the value lacks '",' (which ends the list).
std::optional<ImportEntry> ParseImportEntry(std::string_view value);

// Loads the named profile unless it is the one loaded already (names compare in any letter case).
// A profile without entries is reported to the person and leaves nothing loaded; false then.
bool LoadImportProfile(ImportProfile& loaded, const Profile& ini, Host& host, std::string_view name);

// A text file's line as the profile sees it: without blanks at either end, and without a leading
// double quote and the blanks after it, so that `"Revenue  ",  1000` starts with its label.
std::string_view PrepareImportLine(std::string_view line);

struct ImportMatch {
  enum class Kind { None, Cell, Group } kind = Kind::None;
  int cell = 0;  // Cell: the cell the line feeds
  ImportCode code = ImportCode::Add;
  int group = 0;  // Group: the group the lines that follow are read in
};

// The first entry of the current group whose label matches the line. An entry whose number no
// cell has is passed over.
ImportMatch MatchImportLine(const ImportProfile& profile, const CellTable& cells, std::string_view line, int group);

struct LineNumbers {
  double last = 0;
  double beforeLast = 0;
};

// The last number of a line and the one before it. Numbers are runs of "0123456789Ee.+-" after
// the line's label, which ends at the first comma, blank, tab or double quote from the second
// character on; a missing number is 0. Group marks and brackets are not understood: in 1,234 the
// last number is 234.
LineNumbers ParseLineNumbers(std::string_view line);

// The number a text starts with: blanks, an optional sign, digits with an optional point, an
// optional exponent ("E" or "e", an optional sign, digits). 0 when there is none. One too large for
// a double reads as the largest double of its sign, so that the range check refuses it with a
// message; one too small reads as 0.
double LeadingNumber(std::string_view text);

}  // namespace keldray
