#pragma once

// Text import: a new model filled from the lines of a text file that an import profile recognises.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/import_profile.h"
#include "files/profile.h"

namespace keldray {

class Model;

// Far beyond any accounts export; bounds what a wrong file can make the import hold.
inline constexpr std::size_t kMaxTextFileSize = std::size_t{64} << 20;

// Imports of at least this many bytes report their progress to the host, which may stop them.
inline constexpr std::size_t kImportProgressSize = std::size_t{256} << 10;

// How an import ended. Every outcome but Imported has been told to the person already, except
// Cancelled, which is silent. Only Imported changes the model: otherwise it stays as it was, still
// marked as changed if it was, even when the person declined to save it first.
enum class ImportStatus {
  Imported,      // at least one line fed a cell; the model is the text file's, not yet saved
  Cancelled,     // the save question, the file dialog or the progress was cancelled
  NoProfile,     // the profile has no entries
  FileError,     // the text file could not be read
  NoUsefulData,  // no line matched
};

// Replaces the model with a new one filled from the text file at path, or the one the open dialog
// gives, through the named profile. `loaded` keeps the profile for the next import. The profile
// and the file are read before the model is touched.
ImportStatus ImportText(Model& model, ImportProfile& loaded, const Profile& ini, std::string_view profileName,
                        std::optional<std::string> path = std::nullopt);

// The same for a text already read (standard input); `name` stands for its path in messages.
ImportStatus ImportTextBytes(Model& model, ImportProfile& loaded, const Profile& ini, std::string_view profileName,
                             const std::string& name, std::string_view bytes);

}  // namespace keldray
