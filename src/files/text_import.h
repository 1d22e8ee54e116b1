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

// How an import ended. Every outcome but Imported has been told to the person already, except
// Cancelled, which is silent.
enum class ImportStatus {
  Imported,      // at least one line fed a cell; the model is the text file's, not yet saved
  Cancelled,     // the save question or the file dialog was cancelled
  NoProfile,     // the profile has no entries; the model is the new, empty one
  FileError,     // the text file could not be read; the model is the new, empty one
  NoUsefulData,  // no line matched; the model is the new, empty one
};

// Replaces the model with a new one filled from the text file at path, or the one the open dialog
// gives, through the named profile. `loaded` keeps the profile for the next import.
ImportStatus ImportText(Model& model, ImportProfile& loaded, const Profile& ini, std::string_view profileName,
                        std::optional<std::string> path = std::nullopt);

}  // namespace keldray
