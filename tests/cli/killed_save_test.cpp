// Saves of a hard-linked model killed at every step that touches the disk: after the next open
// every name holds the old or the new model, never a torn or empty one, and nothing of the save is
// left behind. strace stops the program at the chosen call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

const fs::path kData = fs::path(KELDRAY_CLI).parent_path() / "data";

TEST(KilledSaveTest, AHardLinkedModelKeepsTheOldOrTheNewContentsUnderEveryName) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  testing::TempDir dir;
  fs::copy_file(kData / "KELDRAY.INI", dir.File("KELDRAY.INI"));
  auto cli = [&dir](const std::string& args, const std::string& before = "") {
    return testing::RunCli(dir, "--profile KELDRAY.INI " + args, before);
  };
  ASSERT_EQ(cli("new NEW.FIN").status, 0);
  ASSERT_EQ(cli("enter NEW.FIN OLD.FIN Revenue=1000").status, 0);
  ASSERT_EQ(cli("enter OLD.FIN NEW.FIN Revenue=2000").status, 0);
  const std::string oldBytes = testing::ReadFileBytes(dir.File("OLD.FIN"));
  const std::string newBytes = testing::ReadFileBytes(dir.File("NEW.FIN"));
  ASSERT_NE(oldBytes, newBytes);

  int kills = 0;
  for (const char* call : {"write", "fsync", "ftruncate", "rename", "unlink", "lseek"}) {
    for (int nth = 1; nth <= 12; ++nth) {
      SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
      fs::remove(dir.File("H1.FIN"));
      fs::remove(dir.File("H2.FIN"));
      testing::WriteFileBytes(dir.File("H1.FIN"), oldBytes);
      fs::create_hard_link(dir.File("H1.FIN"), dir.File("H2.FIN"));

      // RunCli's timeout runs the program; strace kills it on the nth call.
      const std::string strace = "strace -f -qq -o /dev/null -e trace=" + std::string(call) + " -e inject=" + call +
                                 ":signal=KILL:when=" + std::to_string(nth);
      const CliRun save = cli("enter H1.FIN H1.FIN Revenue=2000", strace);
      if (save.status == 0) break;  // the save made fewer such calls: on to the next kind
      ++kills;

      // The next open, through the other name, finds a whole model.
      const CliRun shown = cli("show H2.FIN");
      EXPECT_EQ(shown.status, 0) << shown.err;
      const std::string after = testing::ReadFileBytes(dir.File("H1.FIN"));
      EXPECT_TRUE(after == oldBytes || after == newBytes) << after.size() << " bytes";
      EXPECT_EQ(testing::ReadFileBytes(dir.File("H2.FIN")), after);
      EXPECT_EQ(fs::hard_link_count(dir.File("H1.FIN")), 2u);
      for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("keldray-old"), std::string::npos) << name;
      }
    }
  }
  EXPECT_GE(kills, 10);  // strace did stop the save, many times
}

}  // namespace
}  // namespace keldray
