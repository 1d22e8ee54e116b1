/*
 * Recent paths live in one vector whose size Load fixes: it reads RecentFileN keys of [Defaults]
 * in order, Add pushes a path in at the front, and Save writes every entry back through
 * WriteProfile, which warns through host when a write fails.
 */
#include "files/recent_files.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/text.h"

namespace keldray {
namespace {

constexpr std::string_view kSection = "Defaults";

std::string KeyOf(int entry) { return "RecentFile" + std::to_string(entry); }

}  // namespace

RecentFiles::RecentFiles() : paths_(kAlwaysPresent) {}

void RecentFiles::Load(const Profile& profile) {
  paths_.clear();
  while (Count() < kMostEntries) {
    std::string path = profile.Read(kSection, KeyOf(Count() + 1));
    // Entries 1 to 4 are kept even when empty; after them the first empty key ends the list, so a
    // RecentFile6 behind an empty RecentFile5 is never read.
    if (Count() >= kAlwaysPresent && path.empty()) break;
    paths_.push_back(std::move(path));
  }
}

void RecentFiles::Add(std::string_view path) {
  // An empty path would only match an empty entry; there is nothing to record.
  if (path.empty()) return;
  if (std::ranges::any_of(paths_, [&](const std::string& listed) { return EqualsIgnoringCase(listed, path); })) return;
  // The size stays fixed: the last path drops off, and the freed front slot is then overwritten.
  std::shift_right(paths_.begin(), paths_.end(), 1);
  paths_.front() = path;
}

void RecentFiles::Save(Profile& profile, Host& host) const {
  for (int i = 1; i <= Count(); ++i) WriteProfile(profile, host, kSection, KeyOf(i), Path(i));
}

std::string RecentFiles::Path(int i) const { return i >= 1 && i <= Count() ? paths_[i - 1] : std::string(); }

std::string RecentFiles::Caption(int i) const {
  const std::string path = Path(i);
  return path.empty() ? std::string() : "&" + std::to_string(i) + " " + path;
}

}  // namespace keldray
