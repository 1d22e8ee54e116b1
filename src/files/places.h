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
// An existing profile is never replaced, unless it is empty or unreadable; two first runs at once
// leave one whole copy. An unreadable one is kept aside as KELDRAY.INI.unreadable (or
// .unreadable2, ... when that is taken) and *notice (when given) says so. True when a usable
// profile exists afterwards.
bool SeedProfile(const std::string& profilePath, const std::string& defaultProfilePath,
                 std::string* notice = nullptr);

// The profile at path, seeded from the program folder's KELDRAY.INI when it does not exist yet. An
// unreadable profile set aside is told to the person through host, when given.
Profile OpenUserProfile(const std::string& path = DefaultProfilePath(), Host* host = nullptr);

}  // namespace keldray
