// keldray-cli download, run as a process against a library served on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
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
  return "# Keldray model library: one file a line, its name first\n" + lines;
}

struct CliRun {
  int exitCode = -1;
  Lines out;
  std::string err;
};

Lines SplitLines(const QByteArray& bytes) {
  Lines lines;
  for (const QByteArray& line : bytes.split('\n')) lines.push_back(line.toStdString());
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class DownloadCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Put("README.txt", "Keldray model library\n" + std::string(100, '='));
    testing::WriteFileBytes(profile, "[Defaults]\r\nRequestTimeout=10\r\n");
  }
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
  EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"KELDRAY.INI", "Models"}));
}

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

  run = Cli({});
  EXPECT_EQ(run.out, (Lines{"README.txt copied", "catalog.txt copied", "There were no new models to download.",
                            "0 of 0 new files copied, 0 failed, 0 catalogue names skipped."}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(server.Requests().size(), 6u);
}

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

int main(int argc, char** argv) {
  // The test server's thread needs the application's event machinery.
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
