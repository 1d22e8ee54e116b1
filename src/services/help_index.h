#pragma once

// The help pages: numbered topics, each an HTML file in the help folder, listed in one index file.
//
//   index  = { line } ;
//   line   = topic blanks file | "#" anything | blanks ;
//   topic  = digits ;                 0 is the contents page
//   file   = a file name in the help folder, without "/" or "..", ending in ".html"
//
// A topic may be listed once. Lines that fit none of the forms are reported and skipped; the rest
// of the index still serves.

#include <map>
#include <string>
#include <vector>

namespace keldray {

inline constexpr int kContentsTopic = 0;
inline constexpr const char* kHelpIndexName = "topics.idx";

struct HelpIndex {
  std::map<int, std::string> files;  // topic -> file name in the help folder
  std::vector<std::string> errors;   // one line per refused index line, e.g. "line 4: no file name"
};

// Reads the index text.
HelpIndex ParseHelpIndex(const std::string& text);

// Reads folder/topics.idx; a missing or unreadable index is one error.
HelpIndex LoadHelpIndex(const std::string& folder);

}  // namespace keldray
