// keldray-cli download, run as a process against a library served on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/library_server.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A catalogue long enough to count as a library file (more than 51 bytes).
std::string Catalogue(const std::string& lines) {
  // The heading starts with # and, like the comment and blank lines in the tests' catalogues,
  // names no file.
  return "# Keldray model library: one file a line, its name first\n" + lines;
}

// The result of one run: exit code, stdout split into lines, and stderr whole.
struct CliRun {
  int exitCode = -1;
  Lines out;
  std::string err;
};

// A final newline would leave an empty last piece, which is dropped; empty lines in the middle are
// kept.
Lines SplitLines(const QByteArray& bytes) {
  Lines lines;
  for (const QByteArray& line : bytes.split('\n')) lines.push_back(line.toStdString());
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Only the folder's own entries, not those of folders inside it; a set so the order read does not
// matter.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class DownloadCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The read-me is 22 + 100 = 122 bytes; the byte-budget case counts on that size.
    server.Put("README.txt", "Keldray model library\n" + std::string(100, '='));
    testing::WriteFileBytes(profile, "[Defaults]\r\nRequestTimeout=10\r\n");
  }
  // QProcess starts the program with an argument list and no shell, so nothing needs quoting;
  // every run is download with the fixture's profile, given up to 60 s.
  CliRun Cli(const QStringList& args) {
    QProcess process;
    process.start(
        QStringLiteral(KELDRAY_CLI),
        QStringList{QStringLiteral("--profile"), QString::fromStdString(profile), QStringLiteral("download")} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), SplitLines(process.readAllStandardOutput()),
            process.readAllStandardError().toStdString()};
  }
  QString Base() const { return server.Base(); }
  QString To() const { return QString::fromStdString(folder.string()); }

  testing::LibraryServer server;
  testing::TempDir dir;
  std::string profile = dir.File("KELDRAY.INI");
  fs::path folder = dir.Path() / "Models";
};

TEST_F(DownloadCommandTest, OneLinePerFileAndTheCounts) {
  server.Put("catalog.txt", Catalogue("# library\n\nA.FIN 1400\nGONE.FIN\na/b\nC:x\x1b[2J\n"));
  server.Put("A.FIN", std::string(1400, 'A'));

  // The two new files are A.FIN and GONE.FIN; README.txt and catalog.txt are reported as copied
  // but not counted among them, and any failure makes the exit 1.
  const CliRun run = Cli({"--library", Base(), "--to", To()});

  // The report on stdout, what failed or was skipped on stderr.
  EXPECT_EQ(run.out, (Lines{"README.txt copied", "catalog.txt copied", "A.FIN copied",
                            "1 of 2 new files copied, 1 failed, 2 catalogue names skipped."}))
      << run.err;
  EXPECT_EQ(run.exitCode, 1);
  const Lines err = SplitLines(QByteArray::fromStdString(run.err));
  ASSERT_GE(err.size(), 3u) << run.err;
  EXPECT_EQ(Lines(err.begin(), err.begin() + 2),
            (Lines{"\"a/b\" skipped: not a plain file name", "\"C:x\\x1B[2J\" skipped: not a plain file name"}));
  EXPECT_EQ(err[2].substr(0, 25), "GONE.FIN copy error: 203 ");
  EXPECT_NE(err[2].find("Not Found"), std::string::npos) << err[2];
  EXPECT_EQ(err.size(), 3u) << "each failure told once: " << run.err;
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"README.txt", "catalog.txt", "A.FIN"}));
  // Nothing is written outside Models.
  EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"KELDRAY.INI", "Models"}));
}

// With no --library or --to, ModelLibrary and ModelDownload from the profile are used, and an
// unreadable RequestTimeout is written back as 30.
TEST_F(DownloadCommandTest, TheProfileGivesTheLibraryAndTheFolder) {
  server.Put("catalog.txt", Catalogue("A.FIN 1400\nB.FIN 1400\n"));
  server.Put("A.FIN", std::string(1400, 'A'));
  server.Put("B.FIN", std::string(1400, 'B'));
  testing::WriteFileBytes(profile, "[Defaults]\r\nRequestTimeout=abc\r\nModelLibrary=" + Base().toStdString() +
                                       "\r\nModelDownload=" + folder.string() + "\r\n");

  CliRun run = Cli({});
  EXPECT_EQ(run.out, (Lines{"README.txt copied", "catalog.txt copied", "A.FIN copied", "B.FIN copied",
                            "2 of 2 new files copied, 0 failed, 0 catalogue names skipped."}))
      << run.err;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(testing::ReadFileBytes((folder / "B.FIN").string()), std::string(1400, 'B'));
  EXPECT_NE(testing::ReadFileBytes(profile).find("RequestTimeout=30\r\n"), std::string::npos);

  // The second run asks again for the read-me and the catalogue but not for models already there:
  // 4 requests then 2, 6 in all.
  run = Cli({});
  EXPECT_EQ(run.out, (Lines{"README.txt copied", "catalog.txt copied", "There were no new models to download.",
                            "0 of 0 new files copied, 0 failed, 0 catalogue names skipped."}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(server.Requests().size(), 6u);
}

// Links named README.txt and catalog.txt, pointing at a file of the user's, are left as links and
// their target is untouched; as the catalogue is not stored, no model is fetched.
TEST_F(DownloadCommandTest, NoDownloadWritesThroughALink) {
  server.Put("catalog.txt", Catalogue("A.FIN 1400\n"));
  server.Put("A.FIN", std::string(1400, 'A'));
  fs::create_directory(folder);
  testing::WriteFileBytes(dir.File("bashrc"), "mine\n");
  // Even links of this user's own: what a server names is never written through one.
  for (const char* name : {"README.txt", "catalog.txt"}) fs::create_symlink(dir.File("bashrc"), folder / name);

  const CliRun run = Cli({"--library", Base(), "--to", To()});
  const Lines err = SplitLines(QByteArray::fromStdString(run.err));
  ASSERT_EQ(err.size(), 3u) << run.err;
  for (int i = 0; i < 2; ++i) {
    const std::string name = i == 0 ? "README.txt" : "catalog.txt";
    EXPECT_EQ(err[size_t(i)], name + " copy error: " + (folder / name).string() +
                                  " is a symbolic link: a downloaded file is never written through one.");
    EXPECT_TRUE(fs::is_symlink(folder / name));
  }
  EXPECT_EQ(err[2], "The catalogue could not be fetched: nothing else was downloaded.");
  EXPECT_EQ(testing::ReadFileBytes(dir.File("bashrc")), "mine\n");
}

TEST_F(DownloadCommandTest, ARunIsBoundedInTimeFilesAndBytes) {
  struct Case {
    const char* what;
    std::string settings;
    std::string catalogue;
    Lines out;  // after README.txt and catalog.txt
    Lines err;  // what failed, was skipped or stopped the run
    int exitCode;
  };
  // What is left of a run of 1 MiB after the read-me and the catalogue of the case below.
  const std::size_t budgetLeft =
      (std::size_t{1} << 20) - (22 + 100) - Catalogue("BIG.pdf\nA.FIN\n").size();
  const Case cases[] = {
      {"a server that trickles a byte at a time meets the file's deadline",
       "DownloadFileDeadline=2\r\n",
       "DRIP.FIN\nA.FIN\n",
       {"A.FIN copied", "1 of 2 new files copied, 1 failed, 0 catalogue names skipped."},
       {"DRIP.FIN copy error: 4 The file took longer than the 2 s allowed for it."},
       1},
      {"and the run's deadline ends the run",
       "DownloadRunDeadline=2\r\n",
       "DRIP.FIN\nA.FIN\n",
       {"0 of 2 new files copied, 1 failed, 0 catalogue names skipped."},
       {"DRIP.FIN copy error: 4 The download stopped: the run took longer than the 2 s allowed for it.",
        "The download stopped: the run took longer than the 2 s allowed for it."},
       1},
      {"at most so many files a run",
       "DownloadMostFiles=2\r\n",
       "A.FIN\nB.FIN\nC.FIN\nD.FIN\n",
       {"A.FIN copied", "B.FIN copied", "2 of 2 new files copied, 0 failed, 0 catalogue names skipped."},
       {"2 more new files are left for the next run: one run fetches at most 2 files."},
       1},
      {"at most so many bytes a run",
       "DownloadMostMegabytes=1\r\n",
       "BIG.pdf\nA.FIN\n",
       {"0 of 2 new files copied, 1 failed, 0 catalogue names skipped."},
       {"BIG.pdf copy error: 299 The file is larger than the " + std::to_string(budgetLeft) + " bytes allowed for it.",
        "The download stopped: one run fetches at most 1 MiB; the rest is left for the next run."},
       1},
      {"a name twice is fetched once",
       "",
       "A.FIN 1\nA.FIN 2\n",
       {"A.FIN copied", "1 of 1 new files copied, 0 failed, 1 catalogue names skipped."},
       {"\"A.FIN\" skipped: named again in the catalogue"},
       1},
  };
  // DRIP.FIN is served as a trickle, which the two deadline cases rely on.
  server.Trickle("DRIP.FIN", 300);
  for (const char* name : {"A.FIN", "B.FIN", "C.FIN", "D.FIN"}) server.Put(name, std::string(1400, name[0]));
  // 2 << 20 is 2 MiB, over the 1 MiB a run may fetch.
  server.Put("BIG.pdf", std::string(2 << 20, 'B'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied every round so each case finds all its models new.
    fs::remove_all(folder);
    server.Put("catalog.txt", Catalogue(c.catalogue));
    testing::WriteFileBytes(profile, "[Defaults]\r\nRequestTimeout=10\r\n" + c.settings);
    const CliRun run = Cli({"--library", Base(), "--to", To()});
    ASSERT_GE(run.out.size(), 2u) << run.err;
    // The first two lines, README.txt and catalog.txt, are left out of the comparison.
    EXPECT_EQ(Lines(run.out.begin() + 2, run.out.end()), c.out) << run.err;
    EXPECT_EQ(SplitLines(QByteArray::fromStdString(run.err)), c.err);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // A file that ran out of time or room is never left in the folder.
    for (const char* name : {"DRIP.FIN", "BIG.pdf"}) EXPECT_FALSE(fs::exists(folder / name)) << name;
  }
}

// On a 64 KiB disk the read-me and catalogue fit but A.FIN at 60 KiB does not; the run stops there
// without asking for B.FIN or C.FIN.
TEST_F(DownloadCommandTest, AFullDiskStopsTheRunAfterOneMessage) {
  fs::create_directory(folder);
  // A disk of 64 KiB: the read-me and the catalogue fit, the first big model does not.
  if (::geteuid() != 0 || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "a small disk of its own needs the superuser";
  }
  server.Put("catalog.txt", Catalogue("A.FIN\nB.FIN\nC.FIN\n"));
  for (const char* name : {"A.FIN", "B.FIN", "C.FIN"}) server.Put(name, std::string(60 << 10, name[0]));
  const CliRun run = Cli({"--library", Base(), "--to", To()});
  ::umount2(folder.c_str(), MNT_DETACH);
  EXPECT_EQ(run.out, (Lines{"README.txt copied", "catalog.txt copied",
                            "0 of 3 new files copied, 1 failed, 0 catalogue names skipped."}));
  EXPECT_EQ(run.exitCode, 1);
  // One message, and B.FIN and C.FIN were never asked for.
  EXPECT_EQ(SplitLines(QByteArray::fromStdString(run.err)),
            (Lines{"A.FIN copy error: No space left on device", "The download stopped: A.FIN could not be stored."}));
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"README.txt", "catalog.txt", "A.FIN"}));
}

// Failures before any model: no catalogue on the server, no library address and an unknown
// argument exit 2; a folder path that is already a file exits 3.
TEST_F(DownloadCommandTest, FailuresBeforeAnyModel) {
  testing::WriteFileBytes(dir.File("taken"), "a file where the folder should be");
  struct Case {
    const char* what;
    QStringList args;
    int exitCode;
    std::string last;  // the last line of stderr
  };
  const Case cases[] = {
      {"no catalogue",
       {"--library", Base(), "--to", To()},
       2,
       "The catalogue could not be fetched: nothing else was downloaded."},
      {"no library address",
       {"--to", To()},
       2,
       "keldray-cli: no library address: give --library URL or set ModelLibrary in [Defaults] of the profile"},
      {"unknown argument", {"--from", Base()}, 2, "keldray-cli: usage: download [--library URL] [--to DIR]"},
      {"folder cannot be made",
       {"--library", Base(), "--to", QString::fromStdString(dir.File("taken"))},
       3,
       "Keldray: The model directory " + dir.File("taken") + " cannot be created."},
  };
  // Only the last line of stderr is compared for each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    const Lines lines = SplitLines(QByteArray::fromStdString(run.err));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last);
  }
}

}  // namespace
}  // namespace keldray

// The application object is made before the tests run.
int main(int argc, char** argv) {
  // The test server's thread needs the application's event machinery.
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
