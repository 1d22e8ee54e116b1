#pragma once

// Where the program finds its settings and its own files.

#include <string>
#include <string_view>

#include "files/profile.h"

namespace keldray {

inline constexpr std::string_view kProfileFileName = "KELDRAY.INI";

// The person's profile: $KELDRAY_INI, else KELDRAY.INI in the keldray folder of $XDG_CONFIG_HOME,
// else of $HOME/.config; a variable set to "" counts as unset. With none of them, KELDRAY.INI in the
// working folder.
std::string DefaultProfilePath();

// The folder of help, pictures, sample models and the default profile: $KELDRAY_HOME, else the
// folder "data" beside the running program, else the installed "../share/keldray" beside it.
std::string ProgramFolder();

// Gives a person without a profile a copy of the default one, writable by them, creating its folder.
// An existing profile is never replaced. True when the profile exists afterwards.
bool SeedProfile(const std::string& profilePath, const std::string& defaultProfilePath);

// The profile at path, seeded from the program folder's KELDRAY.INI when it does not exist yet.
Profile OpenUserProfile(const std::string& path = DefaultProfilePath());

}  // namespace keldray
