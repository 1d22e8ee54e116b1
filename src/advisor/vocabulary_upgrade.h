#pragma once

// Bringing a person's vocabulary up to the one shipped with the program.
//
// The shipped [Synonyms] and [KeyWords] each carry a mark "Version=N". A profile keeps, in each
// section, the version it last took and a fingerprint of the lines it took then
// ("Version=N,FINGERPRINT"); a profile seeded before the sections were marked is recognised by
// the vocabularies shipped before, which the program folder keeps (advisor/vocabulary-N.ini).
// At start-up, a section behind the shipped version is
//   - replaced by the shipped one when the person has not changed it (or it is empty), or
//   - merged when they have: the shipped lines, and beside them the person's own lines, those
//     that no vocabulary ever shipped (a keyword of their own, numbers they added to a keyword,
//     a synonym line of their own).
// Nothing outside the two sections changes.

#include <string>
#include <string_view>
#include <vector>

#include "files/profile.h"

namespace keldray {

enum class VocabularyUpgrade {
  Current,   // already at the shipped version, or nothing shipped to bring
  Replaced,  // the shipped section, the person had not changed theirs
  Merged,    // the shipped section with the person's own lines
  Failed,    // the profile could not be written; it stays as it was
};

struct VocabularyUpgrades {
  VocabularyUpgrade synonyms = VocabularyUpgrade::Current;
  VocabularyUpgrade keywords = VocabularyUpgrade::Current;
};

// earlier: the vocabularies shipped before the present one, in any order.
VocabularyUpgrades UpgradeAdvisorVocabulary(Profile& profile, const Profile& shipped,
                                            const std::vector<Profile>& earlier);

// The earlier vocabularies in a program folder: advisor/vocabulary-1.ini, -2 ... up to the first
// that is missing.
std::vector<Profile> EarlierVocabularies(const std::string& programFolder);

// The fingerprint of a section's values in key order (64-bit FNV-1a, 16 hex digits).
std::string VocabularyFingerprint(const std::vector<std::string>& values);

}  // namespace keldray
