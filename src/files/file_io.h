#pragma once

// Reading and writing whole files. Every file the program writes (models, exports, the profile,
// downloads, pictures) goes through ReplaceFile or CreateNewFile, so that they all keep the same
// promises: a failed write leaves the old file whole, a link is written through, a read-only file
// is refused, and a temporary left by a killed writer is cleared by the next one.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace keldray {

struct FileResult {
  bool ok = false;
  std::string error;      // the system's text of the error when not ok
  bool readOnly = false;  // not written because the file is read-only: callers say " is a READ ONLY FILE"
};

// The text given for anything that is neither a regular file nor a folder (a pipe, a device).
inline constexpr std::string_view kNotRegularFile = "Not a regular file";

// Reads a whole file of at most maxSize bytes, to its end whatever size it reports. A pipe or a
// device is refused without waiting on it, unless it is this program's own standard input named
// by a path such as /dev/stdin.
FileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& bytes);
// Reads standard input to its end, at most maxSize bytes.
FileResult ReadStandardInput(std::size_t maxSize, std::string& bytes);

// Writes bytes to a temporary file beside the file and renames it over the file, so that a failed
// write never destroys the previous one. A symbolic link is followed and its target replaced; an
// existing file keeps its permissions. A file with other hard links is rewritten in place once the
// new contents are safely on disk in the temporary, so that every name keeps seeing it. Refuses a
// read-only file (readOnly set) and anything that is not a regular file, writing nothing.
FileResult ReplaceFile(const std::string& path, std::string_view bytes);

// Like ReplaceFile, but only when no file of that name exists yet: then the error is EEXIST's text
// and nothing is written. Two writers at once never both succeed.
FileResult CreateNewFile(const std::string& path, std::string_view bytes, mode_t mode = 0666);

// A temporary's name for fileName written by process pid: "." + fileName + "." + pid +
// kTemporarySuffix, with fileName cut short (never inside a UTF-8 character) so that the whole
// stays within nameMax bytes.
inline constexpr std::string_view kTemporarySuffix = ".keldray-tmp";
std::string TemporaryName(std::string_view fileName, long pid, std::size_t nameMax);

bool FileExists(const std::string& path);
// True when the file exists and its owner may not write it, or this user may not.
bool IsReadOnlyFile(const std::string& path);

// Which file a path names, after following links: two paths name the same file when these match.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);
std::optional<FileIdentity> IdentityOfStandardInput();

}  // namespace keldray
