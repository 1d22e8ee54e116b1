/*
 * Tests the sample-model library helpers: parsing a downloaded catalog into names to fetch,
 * screening each name with IsPlainFileName, and choosing which files still need downloading. They
 * also cover size and completeness limits, and the settings for the request timeout and download
 * folder. A catalog flows through ParseCatalog into BuildDownloadList, and downloaded bytes are
 * written with StoreDownload. Readme files are found with FindReadme, read with ReadReadme and
 * cleaned by ReadmeText. The last test checks the shipped library folder against the same rules
 * and opens each model in it.
 */
#include "files/model_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/model_document.h"
#include "files/places.h"
#include "files/profile.h"
#include "model/model.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(CatalogTest, NamesAreTheFirstWordOfLinesThatDoNotSortBeforeZero) {
  // refused lists names that failed IsPlainFileName; repeated gets one entry for each later line
  // that names an already listed file.
  struct Case {
    const char* what;
    std::string text;
    Names names;
    Names refused;
    Names repeated = {};
  };
  // A line whose first byte sorts below '0' (space, tab, '#', '-', '.', '!', '/') is a note;
  // "0.FIN" is kept because '0' itself does not sort below. Text after the first word, such as a
  // size, is ignored, and a leading byte order mark is removed. A.FIN on three lines is listed
  // once, with two repeated entries.
  const Case cases[] = {
      {"name and size", "SAMPLE1.FIN 1390\nZLEARN1.FIN\n", {"SAMPLE1.FIN", "ZLEARN1.FIN"}, {}},
      {"blank and blank-led lines", "\n \nA.FIN\n  B.FIN 20\n\tC.FIN\n", {"A.FIN"}, {}},
      {"notes", "# note\n- rule\n.hidden\n!x\n0.FIN\n", {"0.FIN"}, {}},
      {"CR LF, CR and no final break", "A.FIN 1\r\nB.FIN\rC.FIN", {"A.FIN", "B.FIN", "C.FIN"}, {}},
      {"byte order mark", "\xEF\xBB\xBFREADME2.txt 10\n", {"README2.txt"}, {}},
      {"leading dot and slash are notes", "../x\n/etc/x\n..\\x\n", {}, {}},
      {"hostile names",
       "a/b\na\\b\nC:x\nx..y\nbad\x1b[2J\nok.FIN\n",
       {"ok.FIN"},
       {"a/b", "a\\b", "C:x", "x..y", "bad\x1b[2J"}},
      {"empty", "", {}, {}},
      {"a name twice is fetched once", "A.FIN 1\nB.FIN\nA.FIN 2\nA.FIN\n", {"A.FIN", "B.FIN"}, {}, {"A.FIN", "A.FIN"}},
      {"bidirectional and invisible characters",
       "bidi\xE2\x80\xAENIF.txt\nzero\xE2\x80\x8Bwidth.FIN\nok.FIN\n",
       {"ok.FIN"},
       {"bidi\xE2\x80\xAENIF.txt", "zero\xE2\x80\x8Bwidth.FIN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Catalog catalog = ParseCatalog(c.text);
    EXPECT_EQ(catalog.names, c.names);
    EXPECT_EQ(catalog.refused, c.refused);
    EXPECT_EQ(catalog.repeated, c.repeated);
  }
}

TEST(CatalogTest, PlainFileNames) {
  struct Case {
    std::string name;
    bool plain;
  };
  // A plain name is 1 to 255 bytes of valid UTF-8 with no slash, backslash, colon, "..", control
  // character, or invisible or direction-changing character; letters of any script pass.
  const Case cases[] = {
      {"SAMPLE1.FIN", true},
      {"Users Guide.pdf", true},
      {"Gew\xC3\xBCrz.FIN", true},
      {std::string(255, 'a'), true},
      {"", false},
      {std::string(256, 'a'), false},
      {"..", false},
      {"../x", false},
      {"/etc/x", false},
      {"a/b", false},
      {"a\\b", false},
      {"C:x", false},
      {"a\tb", false},
      {std::string("a\0b", 3), false},
      {"a\x7F", false},
      {"a\xC2\x85", false},  // a C1 control character
      {"a\xC3", false},      // cut UTF-8
      {"a\xFF", false},
      // Characters that make a name show as another, or as less than it is.
      {"bidi\xE2\x80\xAENIF.txt", false},    // U+202E right-to-left override
      {"a\xE2\x81\xA6" "b", false},             // U+2066 left-to-right isolate
      {"a\xE2\x80\x8F" "b", false},             // U+200F right-to-left mark
      {"zero\xE2\x80\x8Bwidth", false},      // U+200B zero width space
      {"\xEF\xBB\xBF" "A.FIN", false},          // U+FEFF
      {"soft\xC2\xADhyphen", false},          // U+00AD
      {"tag\xF3\xA0\x80\x81", false},       // U+E0001 language tag
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.FIN", true},  // Hebrew letters are letters
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

TEST(CatalogTest, TheDownloadListLeavesOutFilesThatArePresent) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("B.FIN"), "old");
  const Catalog catalog = ParseCatalog("A.FIN\nB.FIN\nC.FIN\n");
  // The folder is given with a trailing slash and names are joined to it. B.FIN exists, so only
  // A.FIN and C.FIN remain, in catalog order.
  EXPECT_EQ(BuildDownloadList(catalog, dir.Path().string() + "/"), (Names{"A.FIN", "C.FIN"}));
}

TEST(DownloadLimitsTest, ShortAnswersAndSizes) {
  // Anything under 52 bytes counts as a short answer rather than a whole file: 51 fails and 52
  // passes.
  EXPECT_FALSE(IsCompleteDownload(0));
  EXPECT_FALSE(IsCompleteDownload(51));
  EXPECT_TRUE(IsCompleteDownload(52));
  // The limit follows the extension in any letter case: .FIN gets 64 KiB, .txt gets 4 MiB (4 <<
  // 20) and the PDF gets 32 MiB.
  EXPECT_EQ(DownloadSizeLimit("SAMPLE1.FIN"), 65536);
  EXPECT_EQ(DownloadSizeLimit("plan.fin"), 65536);
  EXPECT_EQ(DownloadSizeLimit("catalog.txt"), 4 << 20);
  EXPECT_EQ(DownloadSizeLimit("README.txt"), 4 << 20);
  EXPECT_EQ(DownloadSizeLimit("Users Guide.pdf"), 32 << 20);
}

TEST(DownloadSettingsTest, RequestTimeout) {
  struct Case {
    const char* ini;
    int seconds;
    const char* stored;  // the profile's value afterwards
  };
  // Missing, non-numeric or zero settings fall back to 30 and write "30" back. -1 gives 0 but
  // stays stored as "-1", and "12s" reads its leading digits as 12 and is left as written. None of
  // these show a message.
  const Case cases[] = {
      {"", 30, "30"},
      {"RequestTimeout=abc\n", 30, "30"},
      {"RequestTimeout=0\n", 30, "30"},
      {"RequestTimeout=-1\n", 0, "-1"},
      {"RequestTimeout=45\n", 45, "45"},
      {"RequestTimeout=12s\n", 12, "12s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    testing::TempDir dir;
    // A fresh folder and profile for each case, so one case's write-back can't reach the next.
    testing::WriteFileBytes(dir.File("KELDRAY.INI"), std::string("[Defaults]\n") + c.ini);
    Profile profile(dir.File("KELDRAY.INI"));
    testing::RecordingHost host;
    EXPECT_EQ(RequestTimeout(profile, host), c.seconds);
    EXPECT_EQ(profile.Read("Defaults", "RequestTimeout"), c.stored);
    EXPECT_TRUE(host.messages.empty());
  }
}

// Sets an environment variable for the test's length.
class ScopedVariable {
 public:
  // Saves whether the variable existed and its old value, so the destructor can restore it or
  // remove it. The name is kept as a pointer and must outlive the object, as the string literals
  // used here do.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    old_ = old ? old : "";
    setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before is unset again, not set to empty.
  ~ScopedVariable() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Member order matters: dir exists before the variables point into it, and on destruction the
// variables are restored before dir is removed.
class DownloadFolderTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  ScopedVariable data{"XDG_DATA_HOME", dir.File("data")};
  ScopedVariable documents{"XDG_DOCUMENTS_DIR", dir.File("docs")};
  Profile profile{dir.File("KELDRAY.INI")};
  testing::RecordingHost host;
};

TEST_F(DownloadFolderTest, AnUnsetFolderBecomesTheSamplesModelsFolderAndIsWrittenBack) {
  // The default folder is XDG_DOCUMENTS_DIR joined with Keldray/Models.
  const std::string expected = dir.File("docs") + "/Keldray/Models";
  // Unset: empty, or the hidden folder an earlier version wrote back.
  for (const std::string& setting : {std::string(), dir.File("data") + "/keldray/Models"}) {
    SCOPED_TRACE(setting);
    // Removed each pass, so every pass must create the folder itself.
    fs::remove_all(dir.File("docs"));
    profile.Write("Defaults", "ModelDownload", setting);
    // DownloadFolder returns the path with a trailing slash and makes no folder.
    EXPECT_EQ(DownloadFolder(profile), expected + "/");
    EXPECT_FALSE(fs::exists(expected)) << "reading the setting makes nothing";

    // SetLocalModelDirectory creates the folder, writes it back without the trailing slash, and
    // shows no message.
    EXPECT_EQ(SetLocalModelDirectory(profile, host), expected + "/");
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(profile.Read("Defaults", "ModelDownload"), expected);
    EXPECT_TRUE(host.messages.empty());
  }
  // A folder of the person's choice stays.
  profile.Write("Defaults", "ModelDownload", dir.File("mine"));
  // A folder the person chose is returned as set, with a slash added.
  EXPECT_EQ(SetLocalModelDirectory(profile, host), dir.File("mine") + "/");
}

TEST_F(DownloadFolderTest, AFolderThatCannotBeMadeIsReported) {
  testing::WriteFileBytes(dir.File("file"), "x");
  // A path that is a file, and a path under that file, can't become folders. Each gives nullopt
  // and exactly one warning naming the folder.
  for (const std::string& folder : {dir.File("file"), dir.File("file") + "/Models"}) {
    SCOPED_TRACE(folder);
    profile.Write("Defaults", "ModelDownload", folder);
    // Cleared so each pass counts only its own message.
    host.messages.clear();
    EXPECT_EQ(SetLocalModelDirectory(profile, host), std::nullopt);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The model directory " + folder + " cannot be created.");
    EXPECT_EQ(host.messages[0].title, "Keldray");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  }
}

TEST_F(DownloadFolderTest, TheReadmeIsFoundInAnyLetterCase) {
  const std::string folder = dir.Path().string() + "/";
  // No readme gives an empty string rather than an error.
  EXPECT_EQ(FindReadme(folder), "");
  testing::WriteFileBytes(dir.File("Readme.txt"), "read me");
  EXPECT_EQ(FindReadme(folder), dir.File("Readme.txt"));
  testing::WriteFileBytes(dir.File("README.txt"), "read me");
  // With both spellings present, README.txt is the one returned.
  EXPECT_EQ(FindReadme(folder), dir.File("README.txt"));
}

TEST(ReadmeTextTest, AnyBytesBecomePlainTextForTheViewer) {
  // UTF-8 keeps its bytes and loses only its byte order mark. Bytes that aren't valid UTF-8 are
  // read as Windows-1252 and turned into UTF-8. CR LF and lone CR become LF, and control bytes
  // other than tab and line feed are removed, while printable text after an ESC stays.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBF" "Caf\xC3\xA9\r\nnext", "Caf\xC3\xA9\nnext"},  // UTF-8 with its mark
      {"Caf\xE9 \x80" "5\rnext", "Caf\xC3\xA9 \xE2\x82\xAC" "5\nnext"},  // Windows-1252
      {std::string("a\0b\x1B[2J\x7F\tc\r\n\nd", 14), "ab[2J\tc\n\nd"},    // controls dropped
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ReadmeText(c.bytes), c.text);
  }
}

TEST(ReadmeTextTest, ReadingIsBoundedAndSaysWhyItFailed) {
  testing::TempDir dir;
  std::string text = "untouched";
  // A missing file gives a non-empty reason.
  EXPECT_NE(ReadReadme(dir.File("missing.txt"), text), "");
  // One byte over 4 MiB is refused with that message, and text keeps its old contents.
  testing::WriteFileBytes(dir.File("BIG.txt"), std::string((std::size_t{4} << 20) + 1, 'x'));
  EXPECT_EQ(ReadReadme(dir.File("BIG.txt"), text), "The file is too large: this program reads at most 4 MiB of it.");
  EXPECT_EQ(text, "untouched");
  testing::WriteFileBytes(dir.File("README.txt"), "line\r\n");
  // Success returns an empty reason, and text goes through the same cleaning as ReadmeText, so CR
  // LF becomes LF.
  EXPECT_EQ(ReadReadme(dir.File("README.txt"), text), "");
  EXPECT_EQ(text, "line\n");
}

TEST(StoreDownloadTest, AFailedWriteLeavesNothingBehind) {
  testing::TempDir dir;
  // An empty return means success; anything else is the failure reason.
  EXPECT_EQ(StoreDownload(dir.File("A.FIN"), "bytes"), "");
  EXPECT_EQ(testing::ReadFileBytes(dir.File("A.FIN")), "bytes");
  EXPECT_NE(StoreDownload(dir.File("missing/A.FIN"), "bytes"), "");
  // Only A.FIN remains after the write into a missing folder, so the failed write left no partial
  // or temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// The library shipped in data/library: what a web server publishes.
TEST(ShippedLibraryTest, EveryCatalogueFileIsThereAndIsTheSampleOfThatName) {
  // ProgramFolder is the data folder beside the test program unless KELDRAY_HOME is set.
  const fs::path library = fs::path(ProgramFolder()) / "library";
  std::string text;
  // The catalog comes last in this list, so after the loop text holds the catalog parsed below;
  // swapping the two would parse the readme.
  for (std::string_view name : {kReadmeName, kCatalogName}) {
    text = testing::ReadFileBytes((library / name).string());
    EXPECT_TRUE(IsCompleteDownload(text.size())) << name;
  }
  const Catalog catalog = ParseCatalog(text);
  // The shipped catalog must have no refused names, and at least three files.
  EXPECT_TRUE(catalog.refused.empty());
  ASSERT_GE(catalog.names.size(), 3u);
  for (const std::string& name : catalog.names) {
    SCOPED_TRACE(name);
    const std::string bytes = testing::ReadFileBytes((library / name).string());
    // Each library file must be byte-identical to the file of the same name in the program folder.
    EXPECT_EQ(bytes, testing::ReadFileBytes((fs::path(ProgramFolder()) / name).string()));
    EXPECT_TRUE(IsCompleteDownload(bytes.size()));
    EXPECT_LE(std::int64_t(bytes.size()), DownloadSizeLimit(name));
    testing::RecordingHost host;
    Model model(host);
    // OpenModel must accept the file; on failure the host's last message is printed.
    EXPECT_TRUE(OpenModel(model, (library / name).string())) << host.LastText();
  }
}

}  // namespace
}  // namespace keldray
