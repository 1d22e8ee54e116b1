/*
 * Tests the INI-style Profile class and the functions that find and seed it. Profile reads a file
 * by path and answers Read and ReadSection. Write edits one entry and keeps the rest of the bytes,
 * line breaks, links and permissions as they were. WriteProfile and ReadProfile wrap these for the
 * program, and failed writes are reported through the host. DefaultProfilePath, ProgramFolder,
 * SeedProfile and OpenUserProfile decide which file is used and copy the installed default into
 * place on first use.
 */
#include "files/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/places.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class ProfileFolder : public ::testing::Test {
 protected:
  // The folder name joins the test's name and a random number, so tests run side by side don't
  // share files.
  ProfileFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             ("keldray-" + std::string(test->name()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
  }
  ~ProfileFolder() override {
    // The error_code overloads keep the destructor from throwing if cleanup fails.
    std::error_code ec;
    // Owner rights are added back to the folder itself, since removing its entries needs write
    // access to it.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder, ec);
  }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps CR bytes, so tests can compare line breaks exactly.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Binary mode writes the text's CR LF and LF unchanged; the temporary stream closes at the end
  // of the statement.
  static void Store(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Names come in directory order; callers sort them when order matters.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path folder;
};

using ProfileTest = ProfileFolder;

// The sample mixes cases: an entry before any section, CR LF and LF endings, padded keys, and
// quoted and half-quoted values. It also has a commented key, a line without "=", a key repeated
// in another letter case, a header with text after "]", and a last line with no line break.
constexpr std::string_view kSample =
    "; settings\r\n"
    "Stray=before any section\r\n"
    "[Defaults]\r\n"
    "Color=2\r\n"
    "  Spaced \t=  \t two words \t\r\n"
    "Quoted=\"C:\\Models\\Demo.mdl\"\r\n"
    "Profile=\"Revenue\",55,S\n"
    "Lone=\"\r\n"
    "Empty=\"\"\r\n"
    "Inner=\"a\" \"b\"\r\n"
    "Formula=a=b\r\n"
    ";Hidden=1\r\n"
    "NoEquals\r\n"
    "Twice=first\r\n"
    "twice=second\r\n"
    "\r\n"
    "[ Screen ] trailing text\r\n"
    "ScreenTop=1200\n"
    "Bare=";

TEST_F(ProfileTest, ReadsValuesAsStored) {
  Store(folder / "KELDRAY.INI", kSample);
  const Profile profile((folder / "KELDRAY.INI").string());
  // Lookups ignore the letter case of section and key and trim spaces and tabs around key and
  // value. A value loses its quotes only when it starts and ends with one and has at least two
  // characters: Lone stays one quote, Profile keeps its quotes and Inner loses just the outer
  // pair. The value runs from the first "=", and the first of two same-named keys wins. Commented
  // lines, lines without "=", and keys in another section read as "".
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Defaults", "Color", "2"},
      {"DEFAULTS", "color", "2"},
      {"defaults", "SPACED", "two words"},
      {"Defaults", "Quoted", "C:\\Models\\Demo.mdl"},
      {"Defaults", "Profile", "\"Revenue\",55,S"},
      {"Defaults", "Lone", "\""},
      {"Defaults", "Empty", ""},
      {"Defaults", "Inner", "a\" \"b"},
      {"Defaults", "Formula", "a=b"},
      {"Defaults", "Twice", "first"},
      {"screen", "screentop", "1200"},
      {"Screen", "Bare", ""},
      {"Defaults", "Hidden", ""},
      {"Defaults", "NoEquals", ""},
      {"Defaults", "Stray", ""},
      {"Defaults", "ScreenTop", ""},
      {"Defaults", "Missing", ""},
      {"Missing", "Color", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(profile.Read(c.section, c.key), c.value);
    // ReadProfile gives the same answers as Profile::Read.
    EXPECT_EQ(ReadProfile(profile, c.section, c.key), c.value);
  }
}

TEST_F(ProfileTest, ReadSectionGivesEveryEntryAsReadWouldInFileOrder) {
  Store(folder / "KELDRAY.INI", kSample);
  const Profile profile((folder / "KELDRAY.INI").string());
  // Padding on the section name is ignored here too. Both Twice and twice are listed with their
  // own spelling, though Read returns only the first.
  const std::vector<std::pair<std::string, std::string>> defaults = profile.ReadSection(" defaults ");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Color", "2"},    {"Spaced", "two words"}, {"Quoted", "C:\\Models\\Demo.mdl"}, {"Profile", "\"Revenue\",55,S"},
      {"Lone", "\""},    {"Empty", ""},           {"Inner", "a\" \"b"},                {"Formula", "a=b"},
      {"Twice", "first"}, {"twice", "second"},
  };
  EXPECT_EQ(defaults, expected);
  EXPECT_EQ(profile.ReadSection("Screen"), (std::vector<std::pair<std::string, std::string>>{{"ScreenTop", "1200"},
                                                                                            {"Bare", ""}}));
  EXPECT_TRUE(profile.ReadSection("Missing").empty());
  // A folder given as the path reads as an empty profile rather than failing.
  EXPECT_TRUE(Profile(folder.string()).ReadSection("Defaults").empty());
}

TEST_F(ProfileTest, MissingOrUnreadableFileReadsEmpty) {
  // A missing file, a folder and an empty path all read as empty strings.
  EXPECT_EQ(Profile((folder / "KELDRAY.INI").string()).Read("Defaults", "Color"), "");
  EXPECT_EQ(Profile(folder.string()).Read("Defaults", "Color"), "");
  EXPECT_EQ(Profile("").Read("Defaults", "Color"), "");
}

TEST_F(ProfileTest, LongValuesAreCutTo1023Characters) {
  Profile profile((folder / "KELDRAY.INI").string());
  const std::string ascii(1100, 'x');
  // Write accepts the long value; the cut only shows when it is read back.
  ASSERT_TRUE(profile.Write("Defaults", "Long", ascii));
  // 1100 x's read back as the first 1023.
  EXPECT_EQ(profile.Read("Defaults", "Long"), ascii.substr(0, 1023));

  // Two bytes a character: the cut falls between characters, not inside one.
  std::string accented;
  for (int i = 0; i < 1100; ++i) accented += "\xC3\xA9";
  ASSERT_TRUE(profile.Write("Defaults", "Accented", accented));
  // 1100 two-byte characters read back as 2046 bytes, that is 1023 characters, so the limit counts
  // characters, not bytes.
  EXPECT_EQ(profile.Read("Defaults", "Accented"), accented.substr(0, 2 * 1023));
}

// The profile's bytes before one Write, the entry written, and the exact bytes expected
// afterwards.
struct WriteCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

TEST_F(ProfileTest, WritingChangesOnlyTheOneEntry) {
  // A write keeps the existing key's spelling and spacing around "=", and changes only the first
  // match in the first matching section. A new key goes after the section's last non-blank line,
  // so comments stay above it and blank lines below. A new section goes at the end after one blank
  // line. The file's line break style and byte order mark are kept, and an empty file gets CR LF.
  const WriteCase cases[] = {
      {"replace in place, keeping the key's spelling and spacing",
       "; my settings\r\n[Defaults]\r\nCOLOR = 1\r\nOwner=Ann\r\n\r\n[Screen]\r\nScreenTop=10\r\n", "defaults", "color",
       "2", "; my settings\r\n[Defaults]\r\nCOLOR = 2\r\nOwner=Ann\r\n\r\n[Screen]\r\nScreenTop=10\r\n"},
      {"only the first occurrence in the first matching section",
       "[Defaults]\r\nColor=1\r\ncolor=1\r\n[defaults]\r\nColor=1\r\n", "Defaults", "Color", "0",
       "[Defaults]\r\nColor=0\r\ncolor=1\r\n[defaults]\r\nColor=1\r\n"},
      {"append after the section's last non-blank line",
       "[Defaults]\r\nColor=1\r\n;keep me\r\n\r\n\r\n[Screen]\r\nScreenTop=10\r\n", "Defaults", "Owner", "Ann",
       "[Defaults]\r\nColor=1\r\n;keep me\r\nOwner=Ann\r\n\r\n\r\n[Screen]\r\nScreenTop=10\r\n"},
      {"append under a header with nothing below it", "[Defaults]\r\n\r\n[Screen]\r\n", "Defaults", "Color", "1",
       "[Defaults]\r\nColor=1\r\n\r\n[Screen]\r\n"},
      {"append to a last line without a line break", "[Defaults]\r\nColor=1", "Defaults", "Owner", "Ann",
       "[Defaults]\r\nColor=1\r\nOwner=Ann\r\n"},
      {"create a section at the end", "[Defaults]\r\nColor=1\r\n", "Screen", "ScreenTop", "10",
       "[Defaults]\r\nColor=1\r\n\r\n[Screen]\r\nScreenTop=10\r\n"},
      {"create a section after a blank line", "[Defaults]\r\nColor=1\r\n\r\n", "Screen", "ScreenTop", "10",
       "[Defaults]\r\nColor=1\r\n\r\n[Screen]\r\nScreenTop=10\r\n"},
      {"a file with LF line breaks keeps them", "[Defaults]\nColor=1\n", "Defaults", "Owner", "Ann",
       "[Defaults]\nColor=1\nOwner=Ann\n"},
      {"a byte order mark stays", "\xEF\xBB\xBF[Defaults]\r\nColor=1\r\n", "Defaults", "Color", "2",
       "\xEF\xBB\xBF[Defaults]\r\nColor=2\r\n"},
      {"an empty value", "[Defaults]\r\nRecentFile1=/a.mdl\r\n", "Defaults", "RecentFile1", "",
       "[Defaults]\r\nRecentFile1=\r\n"},
      {"an empty file", "", "Defaults", "Color", "1", "[Defaults]\r\nColor=1\r\n"},
      // A lone CR ending the file is part of the last value, and stays so.
      {"a new section after a last line ending in CR", "[]\nA=\r", "u", "r", "", "[]\nA=\r\r\n\n[u]\nr=\n"},
      {"a new key after a last line ending in CR", "[D]\nA=x\r", "D", "B", "1", "[D]\nA=x\r\r\nB=1\n"},
  };
  const fs::path path = folder / "KELDRAY.INI";
  // Every case rewrites the same file, so a new Profile is made after each Store.
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store(path, c.before);
    Profile profile(path.string());
    ASSERT_TRUE(profile.Write(c.section, c.key, c.value));
    EXPECT_EQ(Contents(path), c.after);
    // Read right after Write sees the new value without reopening the file.
    EXPECT_EQ(profile.Read(c.section, c.key), c.value);
  }
  // No backup or temporary file is left beside the profile.
  EXPECT_EQ(Names(), std::vector<std::string>{"KELDRAY.INI"});

  // The value that ended in the lone CR is still that value.
  Store(path, "[]\nA=\r");
  Profile profile(path.string());
  ASSERT_TRUE(profile.Write("u", "r", ""));
  // "[]" is a section with an empty name, so Read("", ...) reaches it, and A still reads as the
  // single CR.
  EXPECT_EQ(profile.Read("", "A"), "\r");
}

TEST_F(ProfileTest, FirstWriteCreatesTheFile) {
  const fs::path path = folder / "KELDRAY.INI";
  Profile profile(path.string());
  // Path returns the path as given, before the file exists.
  EXPECT_EQ(profile.Path(), path.string());
  ASSERT_TRUE(profile.Write("Defaults", "Profile", "\"Revenue\",55,S"));
  ASSERT_TRUE(profile.Write("Screen", "ScreenTop", "1200"));
  // The new file uses CR LF, and the second section gets a blank line before its header.
  EXPECT_EQ(Contents(path), "[Defaults]\r\nProfile=\"Revenue\",55,S\r\n\r\n[Screen]\r\nScreenTop=1200\r\n");
  EXPECT_EQ(profile.Read("Defaults", "Profile"), "\"Revenue\",55,S");
}

TEST_F(ProfileTest, WritingThroughALinkKeepsTheLinkAndThePermissions) {
  const fs::path real = folder / "real.ini";
  const fs::path link = folder / "KELDRAY.INI";
  Store(real, "[Defaults]\r\nColor=1\r\n");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  // KELDRAY.INI is a symbolic link to real.ini, which only its owner can read and write.
  fs::create_symlink(real, link);

  ASSERT_TRUE(Profile(link.string()).Write("Defaults", "Color", "2"));
  // The write goes through to the link's target: the link stays a link, and real.ini keeps its
  // owner-only rights.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(real), "[Defaults]\r\nColor=2\r\n");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProfileTest, FailedWritesLeaveEverythingAsItWas) {
  constexpr std::string_view kBefore = "[Defaults]\r\nColor=1\r\n";
  const fs::path path = folder / "KELDRAY.INI";
  const fs::path readOnly = folder / "read-only.ini";
  const fs::path notAFolder = folder / "not-a-folder";
  Store(path, kBefore);
  Store(readOnly, kBefore);
  // Read-only for everyone, so opening it for writing must fail.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Store(notAFolder, kBefore);
  // A folder with a profile-like name.
  fs::create_directory(folder / "a-folder.ini");

  // The cases are paths that can't be written and arguments that would change the file's
  // structure. The second kind covers line breaks, "=" or a leading ";" or "[" in the key, a blank
  // key, "]" in the section, and an empty section name. Each must return false and write nothing.
  struct Case {
    const char* name;
    fs::path path;
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"the path's parent is a file", notAFolder / "KELDRAY.INI", "Defaults", "Color", "2"},
      {"the path is a folder", folder / "a-folder.ini", "Defaults", "Color", "2"},
      {"the folder is missing", folder / "missing" / "KELDRAY.INI", "Defaults", "Color", "2"},
      {"the file is read-only", readOnly, "Defaults", "Color", "2"},
      {"a line break in the value", path, "Defaults", "Color", "2\r\n[Screen]"},
      {"a line break in the key", path, "Defaults", "Co\nlor", "2"},
      {"\"=\" in the key", path, "Defaults", "Co=lor", "2"},
      {"a key that reads as a comment", path, "Defaults", ";Color", "2"},
      {"a key that reads as a header", path, "Defaults", "[Color]", "2"},
      {"an empty key", path, "Defaults", " \t", "2"},
      {"\"]\" in the section", path, "Def]aults", "Color", "2"},
      {"an empty section", path, "", "Color", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Profile(c.path.string()).Write(c.section, c.key, c.value));
  }
  // After every failure the files are unchanged, and the folder holds only the four entries made
  // above, so no temporary file was left.
  EXPECT_EQ(Contents(path), kBefore);
  EXPECT_EQ(Contents(readOnly), kBefore);
  EXPECT_EQ(Contents(notAFolder), kBefore);
  EXPECT_TRUE(fs::is_empty(folder / "a-folder.ini"));
  std::vector<std::string> names = Names();
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"KELDRAY.INI", "a-folder.ini", "not-a-folder", "read-only.ini"}));
}

TEST_F(ProfileTest, FailedWriteTellsThePersonEachTimeAndGoesOn) {
  // The parent of this path becomes a plain file below, so every write through this profile fails.
  Profile profile((folder / "not-a-folder" / "KELDRAY.INI").string());
  Store(folder / "not-a-folder", "");
  testing::RecordingHost host;

  WriteProfile(profile, host, "Defaults", "Color", "2");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray Error");
  EXPECT_EQ(host.messages[0].text,
            "Error writing to KELDRAY.INI. Please check that the file exists and is writeable. You can continue but "
            "your profile change is not recorded");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
  // A failed write records exactly one pointer change, to Normal.
  EXPECT_EQ(host.pointers, std::vector<Pointer>{Pointer::Normal});

  WriteProfile(profile, host, "Defaults", "Owner", "Ann");
  // A second failure shows a second message; the warning is not limited to once.
  EXPECT_EQ(host.messages.size(), 2u);

  Profile good((folder / "KELDRAY.INI").string());
  WriteProfile(good, host, "Defaults", "Color", "2");
  // A write that works adds no message.
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(good.Read("Defaults", "Color"), "2");
}

// Sets environment variables for one test and puts the old values back. nullptr unsets.
class Environment {
 public:
  // For each pair, remembers whether the variable was set and its old value, then applies the new
  // value, where nullptr unsets.
  Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
      Set(name, value);
    }
  }
  ~Environment() {
    // Variables that had no value before are unset again rather than set to empty.
    for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
  }

 private:
  static void Set(const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PlacesTest, ProfilePathFollowsTheEnvironment) {
  // A non-empty KELDRAY_INI wins. Otherwise the path is XDG_CONFIG_HOME, with a trailing slash not
  // doubled, plus keldray/KELDRAY.INI; then HOME/.config is tried. With neither set, the result is
  // the bare relative name.
  struct Case {
    const char* ini;
    const char* config;
    const char* home;
    const char* path;
  } cases[] = {
      {"/etc/k.ini", "/cfg", "/home/ann", "/etc/k.ini"},
      {"", "/cfg", "/home/ann", "/cfg/keldray/KELDRAY.INI"},
      {nullptr, "/cfg/", "/home/ann", "/cfg/keldray/KELDRAY.INI"},
      {nullptr, "", "/home/ann", "/home/ann/.config/keldray/KELDRAY.INI"},
      {nullptr, nullptr, "/home/ann", "/home/ann/.config/keldray/KELDRAY.INI"},
      {nullptr, nullptr, nullptr, "KELDRAY.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // All three variables are set or unset in every case, so the real environment can't leak in.
    Environment environment{{"KELDRAY_INI", c.ini}, {"XDG_CONFIG_HOME", c.config}, {"HOME", c.home}};
    EXPECT_EQ(DefaultProfilePath(), c.path);
  }
}

TEST(PlacesTest, ProgramFolderIsTheDataBesideTheProgramUnlessSet) {
  {
    // Scoped so the variable is restored before the loop below.
    Environment environment{{"KELDRAY_HOME", "/opt/keldray"}};
    EXPECT_EQ(ProgramFolder(), "/opt/keldray");
  }
  // An unset and an empty KELDRAY_HOME behave alike.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    Environment environment{{"KELDRAY_HOME", unset}};
    const fs::path folder = ProgramFolder();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_EQ(folder.filename(), "data");
    // The fallback is an absolute data folder beside the running test program.
    EXPECT_TRUE(fs::exists(folder.parent_path() / "keldray_files_tests"));
  }
}

using SeedProfileTest = ProfileFolder;

TEST_F(SeedProfileTest, CopiesTheDefaultOnceAndNeverOverwrites) {
  const fs::path installed = folder / "installed.ini";
  const fs::path profile = folder / "config" / "keldray" / "KELDRAY.INI";
  Store(installed, "[Defaults]\r\nColor=1\r\n");
  // Installed files are often read-only; the person's copy must still take writes.
  fs::permissions(installed, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  // SeedProfile makes the missing config/keldray folders and copies the installed file into them.
  ASSERT_TRUE(SeedProfile(profile.string(), installed.string()));
  EXPECT_EQ(Contents(profile), "[Defaults]\r\nColor=1\r\n");
  // The copy must take writes even though its source is read-only.
  ASSERT_TRUE(Profile(profile.string()).Write("Defaults", "Color", "2"));

  // Changing the installed default afterwards must not reach the person's copy.
  fs::permissions(installed, fs::perms::owner_write, fs::perm_options::add);
  Store(installed, "[Defaults]\r\nColor=0\r\n");
  // A second seed returns true and keeps the existing profile with its own Color=2.
  EXPECT_TRUE(SeedProfile(profile.string(), installed.string()));
  EXPECT_EQ(Contents(profile), "[Defaults]\r\nColor=2\r\n");
  // Only the profile is in its folder, so no temporary copy was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(profile.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SeedProfileTest, MissingDefaultSeedsNothing) {
  const fs::path profile = folder / "keldray" / "KELDRAY.INI";
  // A missing default returns false and makes no profile, though its parent folder is made, as the
  // next lines check.
  EXPECT_FALSE(SeedProfile(profile.string(), (folder / "missing.ini").string()));
  EXPECT_FALSE(fs::exists(profile));
  EXPECT_TRUE(fs::is_empty(profile.parent_path()));
  // The folder is there, so the first write can still create the profile.
  EXPECT_TRUE(Profile(profile.string()).Write("Defaults", "Color", "1"));
}

TEST_F(SeedProfileTest, FirstUseSeedsFromTheProgramFolder) {
  Store(folder / "KELDRAY.INI", "[Defaults]\r\nColor=2\r\n");
  // KELDRAY_HOME points at the folder that holds the installed KELDRAY.INI.
  Environment environment{{"KELDRAY_HOME", folder.c_str()}};
  // OpenUserProfile seeds the missing profile from the program folder and opens it; the seeded
  // value then reads in any letter case.
  const Profile profile = OpenUserProfile((folder / "home" / "KELDRAY.INI").string());
  EXPECT_EQ(profile.Read("defaults", "COLOR"), "2");
}

}  // namespace
}  // namespace keldray
