// libFuzzer target: bringing a profile's advisor vocabulary up to a shipped one. The input is
// the person's KELDRAY.INI, a line "=====", then the shipped one. Nothing may crash or hang; a
// profile left current is left byte for byte; a section replaced reads back as the shipped one,
// a written one holds at most 1,001 lines, and a written profile is current on the next start.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "advisor/advisor.h"
#include "advisor/vocabulary_upgrade.h"
#include "files/file_io.h"
#include "fuzz_files.h"

namespace {

void WriteFile(const std::string& path, std::string_view bytes) {
  if (!keldray::ReplaceFile(path, std::string(bytes)).ok) std::abort();
}

std::string ReadFile(const std::string& path) {
  std::string text;
  if (!keldray::ReadWholeFile(path, 1 << 20, text).ok) std::abort();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find("\n=====\n");
  if (split == std::string_view::npos) return 0;
  const std::string own = fuzzing::ScratchFile();
  const std::string shipped = own + ".shipped";
  WriteFile(own, input.substr(0, split + 1));
  WriteFile(shipped, input.substr(split + 7));

  const std::string before = ReadFile(own);
  keldray::Profile profile(own);
  const keldray::Profile shippedProfile(shipped);
  const keldray::VocabularyUpgrades done = keldray::UpgradeAdvisorVocabulary(profile, shippedProfile, {});
  if (done.synonyms == keldray::VocabularyUpgrade::Current && done.keywords == keldray::VocabularyUpgrade::Current &&
      ReadFile(own) != before) {
    std::abort();
  }
  for (const auto& [section, result] : {std::pair{"Synonyms", done.synonyms}, std::pair{"KeyWords", done.keywords}}) {
    if (result != keldray::VocabularyUpgrade::Replaced && result != keldray::VocabularyUpgrade::Merged) continue;
    const std::vector<std::string> values = keldray::ReadAdvisorSection(profile, section);
    if (values.size() > keldray::kAdvisorLastKey + 1) std::abort();
    const std::vector<std::string> given = keldray::ReadAdvisorSection(shippedProfile, section);
    for (std::size_t i = 0; i < given.size() && i < values.size(); ++i) {
      if (result == keldray::VocabularyUpgrade::Replaced && values[i] != given[i]) std::abort();
    }
  }
  const keldray::VocabularyUpgrades again = keldray::UpgradeAdvisorVocabulary(profile, shippedProfile, {});
  if ((again.synonyms == keldray::VocabularyUpgrade::Replaced || again.synonyms == keldray::VocabularyUpgrade::Merged ||
       again.keywords == keldray::VocabularyUpgrade::Replaced ||
       again.keywords == keldray::VocabularyUpgrade::Merged) &&
      done.synonyms != keldray::VocabularyUpgrade::Failed && done.keywords != keldray::VocabularyUpgrade::Failed) {
    std::abort();  // taken once, current from then on
  }
  return 0;
}
