#pragma once

// The recent-file entries at the foot of the File menu. Entries 1 to 4 always exist and are hidden
// while empty; entries 5 to 9 exist only when the profile held a path for them at start-up. Entry 1
// is the file added last. The separator above them shows exactly when entry 1 does.

#include <string>
#include <string_view>
#include <vector>

#include "files/profile.h"
#include "model/host.h"

namespace keldray {

class RecentFiles {
 public:
  static constexpr int kAlwaysPresent = 4;
  static constexpr int kMostEntries = 9;

  // Four empty entries, as with an empty profile.
  RecentFiles();

  // Builds the entries from RecentFile1, RecentFile2, ... of [Defaults]. The number of entries is
  // fixed from here on.
  void Load(const Profile& profile);

  // Puts a file at the top, pushing the others down and the last one out; a path already listed, in
  // any letter case, leaves the list as it is.
  void Add(std::string_view path);

  // Writes every entry back as RecentFile1 to RecentFileN, the empty ones as empty values.
  void Save(Profile& profile, Host& host) const;

  int Count() const { return static_cast<int>(paths_.size()); }
  // Entry i, 1 to Count(); "" for an empty entry or one that does not exist.
  std::string Path(int i) const;
  // "&" + i + " " + path, or "" for an empty entry.
  std::string Caption(int i) const;
  bool Visible(int i) const { return !Path(i).empty(); }
  bool SeparatorVisible() const { return Visible(1); }

 private:
  std::vector<std::string> paths_;  // entry i at index i - 1
};

}  // namespace keldray
