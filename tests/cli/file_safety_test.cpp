// keldray-cli against outputs and inputs that could cost a person their files: outputs naming
// inputs, links, read-only and special files, cut model files, pipes, stale temporaries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

using testing::CliRun;

namespace fs = std::filesystem;

// KELDRAY_CLI is spliced into shell lines as a string literal naming the program under test. The
// data folder beside it holds the stock profile that SetUp copies in and that the seeding tests
// compare against byte for byte.
const fs::path kData = fs::path(KELDRAY_CLI).parent_path() / "data";

class FileSafetyTest : public ::testing::Test {
 protected:
  // Each test starts in a fresh folder with A.FIN (Revenue 1000, Debtors 200), B.FIN (Revenue 50)
  // and L.TXT, the text export of A.FIN. Later import checks expect 1000 back from that export.
  void SetUp() override {
    fs::copy_file(kData / "KELDRAY.INI", dir.File("KELDRAY.INI"));
    ASSERT_EQ(Cli("new NEW.FIN").status, 0);
    ASSERT_EQ(Cli("enter NEW.FIN A.FIN Revenue=1000 Debtors=200").status, 0);
    ASSERT_EQ(Cli("enter NEW.FIN B.FIN Revenue=50").status, 0);
    ASSERT_EQ(Cli("export A.FIN L.TXT").status, 0);
  }
  // Runs the program in the test's folder: `before` and `after` go around it on the shell line.
  CliRun Cli(const std::string& args, const std::string& before = "", const std::string& after = "") {
    // Every run names the copied profile, so no profile from the user's own settings takes part.
    // `before` and `after` are pasted verbatim around the command, e.g. "cat A.FIN |" before or "<
    // A.FIN" after.
    return testing::RunCli(dir, "--profile KELDRAY.INI " + args, before, after);
  }
  std::string Bytes(const std::string& name) { return testing::ReadFileBytes(dir.File(name)); }
  // Reads one value out of the JSON show output. When the key is absent it returns "none: " plus
  // stderr, so a failed expectation shows why.
  std::string Revenue(const std::string& model) {
    const CliRun run = Cli("--json show " + model);
    const auto at = run.out.find("\"name\":\"Revenue\",\"value\":");
    if (at == std::string::npos) return "none: " + run.err;
    // 25 is the length of the key searched for. The value runs from there to the next comma.
    const auto begin = at + 25;
    return run.out.substr(begin, run.out.find(',', begin) - begin);
  }

  testing::TempDir dir;
};

TEST_F(FileSafetyTest, AnOutputThatIsAnInputIsRefusedAndNothingIsWritten) {
  // A relative symlink, so the same-file check below must compare the files themselves, not their
  // names.
  fs::create_symlink("A.FIN", dir.File("LINK.FIN"));
  const std::string a = Bytes("A.FIN"), text = Bytes("L.TXT"), ini = Bytes("KELDRAY.INI");
  struct Case {
    const char* args;
    const char* after;
    const char* err;
  };
  // The cases cover a repeated output, an output reached through a link, the same name spelled
  // with "./", the profile named as output, and standard input redirected from the output. Each is
  // refused with status 2, and all three files are checked unchanged after each run.
  const Case cases[] = {
      {"consolidate units A.FIN A.FIN A.FIN", "", "A.FIN is the same file as the input A.FIN"},
      {"consolidate units A.FIN B.FIN LINK.FIN", "", "A.FIN is the same file as the input LINK.FIN"},
      {"export A.FIN ./A.FIN", "", "./A.FIN is the same file as the input A.FIN"},
      {"export LINK.FIN A.FIN", "", "A.FIN is the same file as the input LINK.FIN"},
      {"import L.TXT L.TXT", "", "L.TXT is the same file as the input L.TXT"},
      {"import L.TXT KELDRAY.INI", "", "KELDRAY.INI is the same file as the input KELDRAY.INI"},
      {"import - A.FIN", "< A.FIN", "A.FIN is the same file as the input -"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args, "", c.after);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("keldray-cli: ") + c.err + ": writing it would destroy the input\n");
    EXPECT_EQ(Bytes("A.FIN"), a);
    EXPECT_EQ(Bytes("L.TXT"), text);
    EXPECT_EQ(Bytes("KELDRAY.INI"), ini);
  }

  // Saving a model over the file it came from is an ordinary save.
  EXPECT_EQ(Cli("enter A.FIN A.FIN Revenue=1500").status, 0);
  EXPECT_EQ(Revenue("A.FIN"), "1500");
}

TEST_F(FileSafetyTest, SavesWriteThroughLinksAndKeepEveryName) {
  fs::create_directory(dir.File("real"));
  fs::copy_file(dir.File("A.FIN"), dir.File("real/PLAN.FIN"));
  fs::create_symlink("real/PLAN.FIN", dir.File("SOFT.FIN"));
  fs::copy_file(dir.File("A.FIN"), dir.File("HARD1.FIN"));
  fs::create_hard_link(dir.File("HARD1.FIN"), dir.File("HARD2.FIN"));
  // Dangling link: the export below must create real/PLAN.TXT through it rather than replace the
  // link.
  fs::create_symlink("real/PLAN.TXT", dir.File("SOFT.TXT"));  // a link to a file not there yet

  EXPECT_EQ(Cli("enter SOFT.FIN SOFT.FIN Revenue=2000").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.File("SOFT.FIN")));
  EXPECT_EQ(Revenue("real/PLAN.FIN"), "2000");

  EXPECT_EQ(Cli("enter HARD1.FIN HARD1.FIN Revenue=3000").status, 0);
  // A link count still at 2, with HARD2.FIN showing the new value, means the save updated the file
  // both names share instead of detaching one name.
  EXPECT_EQ(fs::hard_link_count(dir.File("HARD1.FIN")), 2u);
  EXPECT_EQ(Revenue("HARD2.FIN"), "3000");

  EXPECT_EQ(Cli("export A.FIN SOFT.TXT").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.File("SOFT.TXT")));
  EXPECT_NE(Bytes("real/PLAN.TXT").find("Revenue"), std::string::npos);

  // Nothing of the program's is left beside the files it wrote.
  for (const auto& folder : {dir.Path(), dir.Path() / "real"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().string().find("keldray-tmp"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(FileSafetyTest, ALinkThatAnotherUserCouldHavePlantedIsNotFollowed) {
  // Needs root because it must chown folders and links to another uid.
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's link needs the superuser";
  // A uid other than 0; in this test only the superuser's uid 0 and this one own anything.
  constexpr uid_t kOther = 65534;
  struct Folder {
    const char* name;
    mode_t mode;
    uid_t owner;
  };
  // Shared with everybody (sticky), shared with a group, another user's own, and this user's own.
  for (const Folder& f : {Folder{"shared", 01777, 0}, Folder{"group", 0775, 0}, Folder{"theirs", 0755, kOther},
                          Folder{"mine", 0755, 0}}) {
    fs::create_directory(dir.File(f.name));
    ASSERT_EQ(::chmod(dir.File(f.name).c_str(), f.mode), 0);
    ASSERT_EQ(::chown(dir.File(f.name).c_str(), f.owner, 0), 0);
  }
  struct Case {
    std::string args;
    std::string link;  // made to point at VICTIM, owned by owner
    uid_t owner;
    bool followed;
  };
  const Case cases[] = {
      {"export A.FIN shared/REPORT.TXT", "shared/REPORT.TXT", kOther, false},
      {"enter A.FIN shared/PLAN.FIN Revenue=7", "shared/PLAN.FIN", kOther, false},
      {"export A.FIN group/REPORT.TXT", "group/REPORT.TXT", kOther, false},
      {"export A.FIN theirs/REPORT.TXT", "theirs/REPORT.TXT", kOther, false},
      {"export A.FIN shared/MINE.TXT", "shared/MINE.TXT", 0, true},
      {"export A.FIN mine/REPORT.TXT", "mine/REPORT.TXT", kOther, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // VICTIM is reset every round, so each case sees it untouched until its own run.
    testing::WriteFileBytes(dir.File("VICTIM"), "mine\n");
    fs::create_symlink(dir.File("VICTIM"), dir.File(c.link));
    // lchown changes the owner of the link itself, which is what the program judges; VICTIM stays
    // root's.
    ASSERT_EQ(::lchown(dir.File(c.link).c_str(), c.owner, 0), 0);
    const CliRun run = Cli(c.args);
    if (c.followed) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(Bytes("VICTIM"), "mine\n");
    } else {
      // A refused link gives status 3, the same as the unwritable outputs in the next test.
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(run.err, "Keldray: " + c.link + "\n" + c.link +
                             " is a symbolic link that another user made in a folder others can write: it is not "
                             "followed.\n");
      EXPECT_EQ(Bytes("VICTIM"), "mine\n");
    }
    // In both outcomes the link itself is left in place.
    EXPECT_TRUE(fs::is_symlink(dir.File(c.link)));
  }
}

TEST_F(FileSafetyTest, AnOutputThatCannotBeWrittenLeavesEverythingAndExitsThree) {
  ASSERT_EQ(::mkfifo(dir.File("PIPE.FIN").c_str(), 0644), 0);
  fs::create_directory(dir.File("FOLDER.FIN"));
  fs::copy_file(dir.File("A.FIN"), dir.File("RO.FIN"));
  fs::copy_file(dir.File("L.TXT"), dir.File("RO.TXT"));
  fs::permissions(dir.File("RO.FIN"), fs::perms::owner_read | fs::perms::group_read);
  fs::permissions(dir.File("RO.TXT"), fs::perms::owner_read | fs::perms::group_read);
  const std::string readOnlyModel = Bytes("RO.FIN"), readOnlyText = Bytes("RO.TXT");
  // 256 bytes is one more than a 255-byte name limit, so the system reports the name as too long.
  const std::string tooLong(256, 'L');
  struct Case {
    std::string args;
    std::string err;
  };
  // Refusals carry the program's own message for read-only files. Other failures add the system's
  // error text on a second line. Every case here exits 3.
  const Case cases[] = {
      {"enter B.FIN RO.FIN Revenue=5", "Keldray: RO.FIN is a READ ONLY FILE\n"},
      {"export B.FIN RO.TXT", "Keldray: RO.TXT is a READ ONLY FILE\n"},
      {"enter B.FIN PIPE.FIN Revenue=5", "Keldray: PIPE.FIN\nNot a regular file\n"},
      {"export B.FIN PIPE.FIN", "Keldray: PIPE.FIN\nNot a regular file\n"},
      {"enter B.FIN FOLDER.FIN Revenue=5", "Keldray: FOLDER.FIN\nIs a directory\n"},
      {"new NOWHERE/OUT.FIN", "Keldray: NOWHERE/OUT.FIN\nNo such file or directory\n"},
      {"new " + tooLong, "Keldray: " + tooLong + "\nFile name too long\n"},
      // Refused before the rollover is made, or said to be.
      {"rollover B.FIN RO.FIN", "Keldray: RO.FIN is a READ ONLY FILE\n"},
      {"rollover B.FIN PIPE.FIN", "Keldray: PIPE.FIN\nNot a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, c.err);
  }
  // A pipe named through the kernel's links is a pipe too.
  const CliRun pipe = Cli("export B.FIN /dev/stdin", "cat B.FIN |");
  EXPECT_EQ(pipe.status, 3);
  EXPECT_EQ(pipe.err, "Keldray: /dev/stdin\nNot a regular file\n");
  EXPECT_EQ(Bytes("RO.FIN"), readOnlyModel);
  EXPECT_EQ(Bytes("RO.TXT"), readOnlyText);
  // The fifo is still a fifo, so no refused save replaced it with a regular file.
  EXPECT_EQ(fs::status(dir.File("PIPE.FIN")).type(), fs::file_type::fifo);
}

TEST_F(FileSafetyTest, NamesUpToTheLimitCanBeSaved) {
  for (const std::size_t length : {248u, 255u}) {
    // length-4 N's plus ".FIN" makes the whole name exactly length bytes, e.g. 251 + 4 = 255, the
    // longest accepted next to the 256 refused above.
    const std::string name = std::string(length - 4, 'N') + ".FIN";
    SCOPED_TRACE(length);
    EXPECT_EQ(Cli("enter A.FIN " + name + " Revenue=10").status, 0);
    EXPECT_EQ(Revenue(name), "10");
  }
}

TEST_F(FileSafetyTest, AModelFileCutShortIsRefused) {
  const std::string whole = Bytes("A.FIN");
  // Header 6; description 4 + 6 + 7 (the title "NEW.FIN") + 6; settings 4 + 8; cells 4 + 830; end 4.
  const std::size_t cuts[] = {6, 6 + 23, 6 + 23 + 12, 6 + 23 + 12 + 4 + 500, whole.size() - 4};
  // Pins the total at 879 bytes, so the cut offsets above stay on the section boundaries they
  // name.
  ASSERT_EQ(whole.size(), 6 + 23 + 12 + 834 + 4u);
  for (const std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    testing::WriteFileBytes(dir.File("CUT.FIN"), whole.substr(0, cut));
    const CliRun run = Cli("show CUT.FIN");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // rfind at position 0 tests that stderr starts with this prefix, whatever reason follows.
    EXPECT_EQ(run.err.rfind("Keldray: CUT.FIN\nThe file ", 0), 0u) << run.err;
    // A cut model is refused as an input by enter too, and no output appears.
    EXPECT_EQ(Cli("enter CUT.FIN OUT.FIN Revenue=1").status, 2);
    EXPECT_FALSE(fs::exists(dir.File("OUT.FIN")));
  }
}

TEST_F(FileSafetyTest, AFileTooLargeToReadSaysTheLimit) {
  struct Case {
    const char* args;
    // resize_file makes a sparse file one byte past each limit, e.g. 4 MiB + 1 = 4194305 bytes for
    // show.
    std::uintmax_t size;  // of BIG, sparse: nothing that large is written
    const char* limit;
  };
  const Case cases[] = {
      {"show BIG", (std::uintmax_t{4} << 20) + 1, "4 MiB"},
      {"import BIG OUT.FIN", (std::uintmax_t{64} << 20) + 1, "64 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    testing::WriteFileBytes(dir.File("BIG"), "");
    fs::resize_file(dir.File("BIG"), c.size);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              std::string("Keldray: BIG\nThe file is too large: this program reads at most ") + c.limit + " of it.\n");
  }
}

// A named pipe given as an input is refused with status 2, the code for a bad input, where a pipe
// given as an output got 3.
TEST_F(FileSafetyTest, PipesAreRefusedUnlessTheyAreStandardInput) {
  ASSERT_EQ(::mkfifo(dir.File("PIPE.FIN").c_str(), 0644), 0);
  const CliRun pipe = Cli("show PIPE.FIN");
  EXPECT_EQ(pipe.status, 2);
  EXPECT_EQ(pipe.err, "Keldray: PIPE.FIN\nNot a regular file\n");
  EXPECT_EQ(Cli("import PIPE.FIN OUT.FIN").status, 2);

  struct Case {
    const char* before;
    const char* args;
  };
  // Standard input is read whether named "-" or /dev/stdin, and whether fed by a pipe or a
  // redirect.
  const Case cases[] = {
      {"cat A.FIN |", "show -"},
      {"cat A.FIN |", "show /dev/stdin"},
      {"", "show - < A.FIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args, c.before);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Title: NEW.FIN\n"), std::string::npos);
  }
  EXPECT_EQ(Cli("import - FROMPIPE.FIN", "cat L.TXT |").status, 0);
  EXPECT_EQ(Revenue("FROMPIPE.FIN"), "1000");
}

TEST_F(FileSafetyTest, StaleTemporariesOfTheTargetAreCleared) {
  // A process id that has just ended stands for a writer that was killed.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), alive = std::to_string(::getpid());
  const std::string stale = ".OUT.FIN." + dead + ".keldray-tmp";
  const std::string live = ".OUT.FIN." + alive + ".keldray-tmp";
  const std::string other = ".B.FIN." + dead + ".keldray-tmp";
  for (const auto& name : {stale, live, other}) testing::WriteFileBytes(dir.File(name), "partial");

  // Only the target's temporary with the dead pid goes. One with the live pid stays, since its
  // writer may still be at work, and one belonging to another file stays too.
  ASSERT_EQ(Cli("enter A.FIN OUT.FIN Revenue=5").status, 0);
  EXPECT_FALSE(fs::exists(dir.File(stale)));
  EXPECT_TRUE(fs::exists(dir.File(live)));   // its writer may still be at work
  EXPECT_TRUE(fs::exists(dir.File(other)));  // another file's
}

TEST_F(FileSafetyTest, AHugeEntryIsRefusedNotConverted) {
  // Status 1 with one line per refused entry. The model is still saved, and Revenue keeps A.FIN's
  // 1000.
  const CliRun run = Cli("enter A.FIN OUT.FIN Revenue=99999999999999999999 Debtors=-1000000000000000000000");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "keldray-cli: Revenue does not take 1e+20\n"
            "keldray-cli: Debtors does not take -1e+21\n");
  EXPECT_EQ(Revenue("OUT.FIN"), "1000");
}

TEST_F(FileSafetyTest, TwoFirstRunsAtOnceLeaveOneWholeProfile) {
  const std::string config = dir.File("config");
  const std::string profile = config + "/keldray/KELDRAY.INI";
  auto importAt = [&](const std::string& id) {
    // Unsetting KELDRAY_INI and pointing XDG_CONFIG_HOME at an empty folder makes each run seed
    // config/keldray/KELDRAY.INI itself. timeout keeps a hung run from stalling the test.
    return "env -u KELDRAY_INI XDG_CONFIG_HOME='" + config + "' timeout 60 '" KELDRAY_CLI "' import L.TXT OUT" + id +
           ".FIN >/dev/null 2>&1 &";
  };
  // "cd X && A &" would put the cd into A's background shell alone.
  std::string line = "cd '" + dir.Path().string() + "' || exit 1; ";
  // Eight runs start in the background at once and race to seed the same profile. The finished
  // profile must still be the stock one, whole.
  for (int i = 0; i < 8; ++i) line += importAt(std::to_string(i)) + " ";
  line += "wait";
  ASSERT_EQ(std::system(line.c_str()), 0);
  EXPECT_EQ(testing::ReadFileBytes(profile), testing::ReadFileBytes((kData / "KELDRAY.INI").string()));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Revenue("OUT" + std::to_string(i) + ".FIN"), "1000") << i;

  // A profile left empty is seeded again.
  testing::WriteFileBytes(profile, "");
  ASSERT_EQ(std::system(("cd '" + dir.Path().string() + "' || exit 1; " + importAt("E") + " wait").c_str()), 0);
  EXPECT_EQ(Revenue("OUTE.FIN"), "1000");
  EXPECT_EQ(testing::ReadFileBytes(profile), testing::ReadFileBytes((kData / "KELDRAY.INI").string()));
}

TEST_F(FileSafetyTest, AnUnreadableProfileIsKeptAsideAndSaidSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs the superuser";
  // The superuser reads any file; another user cannot read their own profile of mode 0200.
  const std::string folder = dir.File("home"), profile = folder + "/KELDRAY.INI";
  fs::create_directory(folder);
  testing::WriteFileBytes(profile, "[Defaults]\r\nOwner=Ann\r\n");
  // The folder and profile go to the other uid, and mode 0200 leaves that user unable to read the
  // profile.
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(profile.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(profile.c_str(), 0200), 0);

  // The program runs as that user through setpriv, with its profile named by KELDRAY_INI.
  const std::string asOther = "KELDRAY_INI='" + profile + "' setpriv --reuid=65534 --regid=65534 --clear-groups";
  const CliRun run = testing::RunCli(dir, "advisor revenue", asOther);
  EXPECT_EQ(run.err, "Keldray Error: " + profile + " cannot be read (Permission denied). It is kept as " + profile +
                         ".unreadable and the default settings are used instead.\n");
  EXPECT_EQ(Bytes("home/KELDRAY.INI.unreadable"), "[Defaults]\r\nOwner=Ann\r\n");
  // The unreadable profile is renamed aside. A fresh stock profile takes its place and the command
  // still prints its output.
  EXPECT_EQ(Bytes("home/KELDRAY.INI"), Bytes("KELDRAY.INI"));
  EXPECT_NE(run.out.find("Revenue"), std::string::npos);

  // A second unreadable profile does not take the first one's place.
  ASSERT_EQ(::chmod(profile.c_str(), 0200), 0);
  testing::RunCli(dir, "advisor revenue", asOther);
  EXPECT_EQ(Bytes("home/KELDRAY.INI.unreadable"), "[Defaults]\r\nOwner=Ann\r\n");
  EXPECT_EQ(Bytes("home/KELDRAY.INI.unreadable2"), Bytes("KELDRAY.INI"));
}

TEST_F(FileSafetyTest, ABigImportShowsProgressOnATerminalOnly) {
  std::string text = Bytes("L.TXT");
  while (text.size() < (1 << 20)) text += "a line the profile does not know\r\n";
  testing::WriteFileBytes(dir.File("BIG.TXT"), text);

  const CliRun plain = Cli("import BIG.TXT PLAIN.FIN");
  EXPECT_EQ(plain.status, 0);
  // Without a terminal, stderr stays empty: no progress is written.
  EXPECT_EQ(plain.err, "");

  // script(1) gives the program a terminal and records what it wrote there.
  const std::string command = "cd '" + dir.Path().string() +
                              "' && script -qec \"'" KELDRAY_CLI
                              "' --profile KELDRAY.INI import BIG.TXT TERM.FIN\" TYPESCRIPT >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string shown = Bytes("TYPESCRIPT");
  // Each progress line starts with a carriage return, so it overwrites the previous one on the
  // terminal.
  EXPECT_NE(shown.find("\rImporting BIG.TXT: 50%"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rImporting BIG.TXT: 99%"), std::string::npos);
  EXPECT_EQ(Revenue("TERM.FIN"), "1000");
}

}  // namespace
}  // namespace keldray
