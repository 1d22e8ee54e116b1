#pragma once

// The settings file, KELDRAY.INI, in the private-profile (INI) format:
//
//   file    = [UTF-8 byte order mark] { line } ;      a line ends in LF or CR LF (or the end of the file)
//   line    = header | entry | comment | other ;
//   header  = [blanks] "[" name "]" [anything] ;        the name runs to the first "]"
//   entry   = [blanks] key [blanks] "=" [blanks] value [blanks] ;
//   comment = [blanks] ";" anything ;
//   blanks  = { " " | TAB } ;
//
// Names are trimmed of blanks and match without regard to ASCII case. Only the first section of a
// name counts, and in it only the first entry of a key. Entries before the first header belong to no
// section. A value that begins and ends with a double quote (two characters at least) loses that
// one pair; other quotes stay, so "Revenue",55,S reads back as written. Lines that fit none of the
// forms are skipped when reading and kept when writing.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/host.h"

namespace keldray {

class Profile {
 public:
  // The longest value Read returns, in characters; a UTF-8 sequence is never split.
  static constexpr std::size_t kMaxValueLength = 1023;

  explicit Profile(std::string path);

  const std::string& Path() const { return path_; }

  // The key's value, or "" when the file, the section or the key is missing or the file is unreadable.
  // The file is read afresh on every call; ProfileSnapshot reads many keys from one reading.
  std::string Read(std::string_view section, std::string_view key) const;
  // Every entry of the section in file order, each value as Read gives it; one reading of the
  // file for callers that want many keys. Empty when the file or the section is missing.
  std::vector<std::pair<std::string, std::string>> ReadSection(std::string_view section) const;

  // Stores the value: replaces the key's value in place, or adds the key at the end of its section,
  // or adds the section at the end of the file, creating the file when needed (its folder must
  // exist). Every other line stays as it was, byte for byte. The whole file is written to a
  // temporary file beside it and renamed over it, so a failed write leaves the old file whole.
  // False, with the file untouched, when the file cannot be written (no folder, not a file, no
  // write permission for its owner) or when the entry could not be read back as written: an empty
  // name, a line break anywhere, "]" in the section name, "=" in the key, a key starting with "["
  // or ";".
  bool Write(std::string_view section, std::string_view key, std::string_view value);

  // The section's lines after its header up to its last line that is not blank, as written
  // (comments included, line breaks not). Empty when the file or the section is missing.
  std::vector<std::string> SectionLines(std::string_view section) const;
  // Puts lines in place of those SectionLines gives, or adds the section at the end of the file;
  // every other line stays as it was, byte for byte, and the file is replaced whole as by Write.
  // False, with the file untouched, when it cannot be written or a line holds a line break.
  bool WriteSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  std::string path_;
};

// The profile's text as it was read once, for a command that needs many keys of it.
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(const Profile& profile);
  // As Profile::Read, from the text read when the snapshot was taken.
  std::string Read(std::string_view section, std::string_view key) const;

 private:
  std::string text_;
};

std::string ReadProfile(const Profile& profile, std::string_view section, std::string_view key);

// Writes the value; when that fails, tells the person that the change is not recorded and goes on.
void WriteProfile(Profile& profile, Host& host, std::string_view section, std::string_view key, std::string_view value);

}  // namespace keldray
