#pragma once

// A file with other hard links cannot take new contents by a rename: that would give one name a
// file of its own and leave the others on the old one. It is rewritten in place instead, and so
// that a crash at any moment leaves the old or the new contents under every name:
//
//   old contents -> ".keldray-old.DEV.INO.PID.part" -> fsync -> renamed ".keldray-old.DEV.INO.PID"
//   new contents -> over the file in place -> fsync -> the ".keldray-old..." file removed
//
// A ".keldray-old..." file whose writer is gone means the rewrite was cut short: the next reader
// or writer of that file puts the old contents back (RecoverInterruptedRewrite). A ".part" file of a
// writer that is gone was never complete, and the file beside it was never touched: it is removed.

#include <string>

#include "files/file_io.h"

namespace keldray {

// Rewrites target in place with the whole contents of the open file newContents.
FileResult RewriteInPlace(const std::string& target, int newContents);

// Puts back the old contents of the file at path if a rewrite of it was cut short, and clears
// unfinished copies of rewrites in its folder. Only for a file with other names (nothing else is
// rewritten in place), so that reading a file costs no look through its folder. Quietly does
// nothing it cannot do.
void RecoverInterruptedRewrite(const std::string& path);

}  // namespace keldray
