#pragma once

#include <string>
#include <string_view>

namespace keldray {

struct FileResult {
  bool ok = false;
  std::string error;  // the system's text of the error when not ok
};

// Reads a whole file of at most maxSize bytes.
FileResult ReadWholeFile(const std::string& path, size_t maxSize, std::string& bytes);

// Writes bytes to a temporary file beside path and renames it over path, so that a failed write
// never destroys the previous file. An existing file keeps its permissions.
FileResult ReplaceFile(const std::string& path, std::string_view bytes);

bool FileExists(const std::string& path);
// True when the file exists and nobody may write it (no write permission bits).
bool IsReadOnlyFile(const std::string& path);

}  // namespace keldray
