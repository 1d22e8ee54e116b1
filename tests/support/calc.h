#pragma once

// LibreOffice Calc, run headless as a real program: it opens a document, recalculates every
// formula on load (never trusting the values cached in the file) and saves it in another format.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace keldray::testing {

class Calc {
 public:
  // A profile of its own, so that runs never share or touch a person's settings.
  Calc() {
    std::filesystem::create_directories(profile_.Path() / "user");
    WriteFileBytes(profile_.File("user/registrymodifications.xcu"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                   "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                   "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                   "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
                   "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                   "<prop oor:name=\"ODFRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
                   "</oor:items>\n");
  }

  static bool Installed() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

  // Converts every file to the format (a filter string such as kCsv or "fods") into folder;
  // true when soffice ended well.
  bool Convert(const std::vector<std::string>& files, const std::string& format, const std::string& folder) const {
    // A hung soffice ends the test with a failure rather than holding the run.
    std::string command = "timeout 180 soffice -env:UserInstallation=file://" + profile_.Path().string() +
                          " --headless --norestore --convert-to '" + format + "' --outdir '" + folder + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
  }

  // Comma-separated, UTF-8, every figure in full rather than as its cell shows it.
  static constexpr const char* kCsv = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false";

 private:
  TempDir profile_;
};

}  // namespace keldray::testing
