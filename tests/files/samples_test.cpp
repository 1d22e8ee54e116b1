// The sample models shipped in the program's folder: a newcomer's first models must open without a
// word from the program, say what they are, and hold figures the program accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "files/model_document.h"
#include "files/places.h"
#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

// Each entry pairs a sample's file name in the program folder with the mode it was saved in, which
// opening the file must restore.
struct ShippedSample {
  const char* file;
  bool savedInDataEntryMode;
};

// Test names are built from this list through the generator below.
constexpr ShippedSample kShippedSamples[] = {
    {"DEMO1.FIN", false},   {"SAMPLE1.FIN", false}, {"SAMPLE2.FIN", false}, {"SAMPLE3.FIN", true},
    {"SAMPLE5.FIN", false}, {"ZGTOUR.FIN", false},  {"ZLEARN1.FIN", false}, {"ZLEARN2.FIN", true},
    {"ZLEARN3.FIN", false}, {"ZLEARN4.FIN", false}, {"ZLEARN5.FIN", true},
};

// Names the sample in test output instead of its bytes.
void PrintTo(const ShippedSample& sample, std::ostream* os) { *os << sample.file; }

class ShippedSampleTest : public ::testing::TestWithParam<ShippedSample> {};

TEST_P(ShippedSampleTest, OpensSilentlyWithinLimitsAndConsistent) {
  const ShippedSample& sample = GetParam();
  const std::string path = (std::filesystem::path(ProgramFolder()) / sample.file).string();
  testing::RecordingHost host;
  Model model(host);

  // The host's last text is printed on failure, so a refused open shows its reason.
  ASSERT_TRUE(OpenModel(model, path)) << host.LastText();
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  EXPECT_EQ(model.DataEntryMode, sample.savedInDataEntryMode);
  EXPECT_FALSE(model.ModelTitle.empty());
  // The title and notes must be non-empty and no longer than 35 and 600 characters.
  EXPECT_LE(model.ModelTitle.size(), 35u);
  EXPECT_FALSE(model.ModelNotes.empty());
  EXPECT_LE(model.ModelNotes.size(), 600u);
  EXPECT_GT(model.cells[kRevenue].Value, 0);

  // Cells are numbered from 1 to kCellCount, and each must lie within its own limits.
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const CellDef& c = model.cells[cell];
    EXPECT_GE(c.Value, c.MinValue) << c.TrimmedName();
    EXPECT_LE(c.Value, c.MaxValue) << c.TrimmedName();
  }

  // Samples saved in Data Entry Mode must also pass the sweep run on leaving that mode, again with
  // no messages.
  if (model.DataEntryMode) {
    EXPECT_TRUE(model.LeaveDataEntryMode(true));
    EXPECT_TRUE(host.messages.empty()) << host.LastText();
    EXPECT_FALSE(model.DataEntryMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, ShippedSampleTest, ::testing::ValuesIn(kShippedSamples),
                         [](const ::testing::TestParamInfo<ShippedSample>& info) {
                           std::string name = info.param.file;
                           // Test names may hold only letters, digits and underscores, so the dot
                           // is replaced: "DEMO1.FIN" becomes "DEMO1_FIN".
                           name.replace(name.find('.'), 1, "_");
                           return name;
                         });

}  // namespace
}  // namespace keldray
