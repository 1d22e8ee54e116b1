#pragma once

// Reading and writing whole files. Every file the program writes (models, exports, the profile,
// downloads, PDFs, pictures) goes through PendingFile, ReplaceFile or CreateNewFile, so that they
// all keep the same promises: a failed write leaves the old file whole, a link is written through
// only when nobody else can have planted it, a read-only file is refused, and a temporary left by a
// killed writer is cleared by the next one.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keldray {

struct FileResult {
  bool ok = false;
  std::string error;      // the system's text of the error when not ok
  bool readOnly = false;  // not written because the file is read-only: callers say " is a READ ONLY FILE"
};

// What a person is told when a file could not be written: path + " is a READ ONLY FILE" for a
// read-only file, else the path and the error on the next line.
std::string WriteFailureText(const std::string& path, const FileResult& result);

// The text given for anything that is neither a regular file nor a folder (a pipe, a device).
inline constexpr std::string_view kNotRegularFile = "Not a regular file";

// Reads a whole file of at most maxSize bytes, to its end whatever size it reports. A pipe or a
// device is refused without waiting on it, unless it is this program's own standard input named
// by a path such as /dev/stdin. A rewrite of the file that a crash cut short is undone first.
FileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& bytes);
// Reads standard input to its end, at most maxSize bytes.
FileResult ReadStandardInput(std::size_t maxSize, std::string& bytes);

// The text given when a file is larger than a reader takes, naming the limit ("64 MiB").
std::string TooLargeText(std::size_t maxSize);

// Which symbolic links a write may go through.
enum class LinkRule {
  // A link is followed when nobody else can have planted it: it is this user's or the superuser's,
  // or its folder is this user's and writable by nobody else. Another's link in a shared folder
  // (/tmp, a group folder) is refused, naming the link, as the kernel's protected_symlinks refuses
  // it; so is another's link in that user's own folder, which the kernel would follow.
  FollowSafe,
  // No link at all is followed: what a server names is never written through one.
  Refuse,
};

// A file written piece by piece. The pieces go to a temporary beside the file, which takes the
// file's name only on Commit, so that until then, after any failure and after a crash the file is
// as it was. A symbolic link is followed as links allows; an existing file keeps its permissions;
// a file with other hard links is rewritten in place (files/linked_rewrite.h) so that every name
// sees the new contents. A read-only file (readOnly set) and anything that is not a regular file
// are refused, writing nothing.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path, LinkRule links = LinkRule::FollowSafe);
  ~PendingFile();  // a temporary that was not committed is removed
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Whether the file can still be written; when not, Status says why.
  bool Ok() const { return status_.ok; }
  const FileResult& Status() const { return status_; }
  // Adds bytes at the end. False, with Status set, when they cannot be written.
  bool Append(std::string_view bytes);
  std::int64_t Size() const { return size_; }
  // Puts the whole into place. Once only; the result is also Status.
  FileResult Commit();
  // Gives the file up: the temporary goes, the file stays as it was.
  void Abandon();

 private:
  std::string path_;
  LinkRule links_;
  std::string temporary_;
  int fd_ = -1;
  std::int64_t size_ = 0;
  FileResult status_;
};

// Whether a PendingFile of path would be refused, and why, without writing anything: for a writer
// that gathers its bytes first and wants to refuse before it starts.
FileResult CheckReplaceable(const std::string& path, LinkRule links = LinkRule::FollowSafe);

// The whole file at once through a PendingFile.
FileResult ReplaceFile(const std::string& path, std::string_view bytes, LinkRule links = LinkRule::FollowSafe);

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
