/*
 * Checks how cell values become display text. FormatCellValue chooses the decimals from the cell
 * and groups thousands. FormatNumber is compared letter for letter against a printf-based
 * reference on edge values and two million random ones. CellText shows a dotted placeholder for
 * zero and for values out of range, PeriodDisplayFor builds the Time Period caption and unit
 * button, and Model::ShowCell sends the text and caption to the recording host.
 */
#include "model/cell_display.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "model/model.h"
#include "support/recording_host.h"

namespace keldray {
namespace {

struct FormatCase {
  int cell;
  double value;
  const char* text;
};

TEST(FormatCellValueTest, RoundsThenGroupsThousands) {
  CellTable t;
  BuildCellTable(t);
  const FormatCase cases[] = {
      {kVariableCOGSPct, 0.004, "0.00"},
      {kRevenue, 0.4, "0"},
      {kVariableCOGSPct, 1234.5, "1,234.50"},
      {kRevenue, 2.5, "3"},
      {kRevenue, -2.5, "-2"},
      {kRevenue, -0.4, "0"},
      {kRevenue, 1000000, "1,000,000"},
      {kRevenue, 999999999, "999,999,999"},
      {kRevenue, -1234567.5, "-1,234,567"},
      {kVariableCOGSPct, -1234.5, "-1,234.50"},
      {kVariableCOGSPct, 200, "200.00"},
      {kTimePeriod, 6, "6.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatCellValue(t, c.value, c.cell), c.text);
  }
}

// The display text as printf writes it: the "#,##0" and "#,##0.00" of every box before the
// formatting was made fast. The fast one must agree with it to the letter.
std::string PrintfFormat(double value, int decimals) {
  // The value is rounded first, so printf only writes digits that are already decided and never
  // rounds on its own.
  double rounded = RoundToDecimals(value, decimals);
  // Clears negative zero, because −0.0 == 0 holds and the assignment stores +0.
  if (rounded == 0) rounded = 0;
  // Leaves room for the 309 integer digits of the largest double plus the decimals.
  char plain[400];
  std::snprintf(plain, sizeof plain, decimals == 2 ? "%.2f" : "%.0f", rounded);
  std::string_view digits = plain;
  std::string out;
  if (digits.front() == '-') out += '-', digits.remove_prefix(1);
  const std::string_view whole = digits.substr(0, digits.find('.'));
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three: "1234567" gives
    // "1,234,567".
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  // Appends the ".xx" tail, or nothing when there are no decimals.
  out += digits.substr(whole.size());
  return out;
}

TEST(FormatNumberTest, AgreesWithPrintfOnMillionsOfValues) {
  // A fixed seed makes any failure repeatable.
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-6, 20);
  std::uniform_int_distribution<std::uint64_t> bits;
  // Halves and their neighbours are where rounding goes wrong; so are the extremes.
  std::vector<double> edges = {0.5, -0.5, 1.5, 2.5, 0.005, 0.015, 0.125, -0.125, 999.5, 999999.995,
                               1e15 + 0.5, 9007199254740993.0, 1.7976931348623157e308, -1.7976931348623157e308,
                               4.9e-324, -0.0, 1e21, 123456789012.345};
  for (double edge : edges) {
    // Checks each edge together with its nearest neighbours toward zero and upward.
    for (double v : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e308)}) {
      for (int decimals : {0, 2}) ASSERT_EQ(FormatNumber(v, decimals), PrintfFormat(v, decimals)) << v;
    }
  }
  for (int n = 0; n < 2'000'000; ++n) {
    double v = mantissa(random) * std::pow(10.0, exponent(random));
    // Every fourth value is moved onto a half cent. Every sixteenth is replaced by random bits,
    // and infinities and NaNs from those are skipped.
    if (n % 4 == 0) v = std::round(v * 200) / 200;  // on a half cent
    if (n % 16 == 0) v = std::bit_cast<double>(bits(random));
    if (!std::isfinite(v)) continue;
    const int decimals = n % 2 == 0 ? 0 : 2;
    // Hexfloat prints the failing double exactly.
    ASSERT_EQ(FormatNumber(v, decimals), PrintfFormat(v, decimals)) << std::hexfloat << v;
  }
}

// Outside Delta Mode, zero and out-of-range values show the placeholder. In Delta Mode
// out-of-range values are shown, but zero still is not.
TEST(CellTextTest, PlaceholderForZeroAndOutOfRangeOutsideDelta) {
  CellTable t;
  BuildCellTable(t);
  EXPECT_EQ(CellText(t, kRevenue, false), ". . . . . .");
  t[kVariableCOGSPct].Value = 250;  // above 200
  EXPECT_EQ(CellText(t, kVariableCOGSPct, false), ". . . . . .");
  EXPECT_EQ(CellText(t, kVariableCOGSPct, true), "250.00");
  t[kRevenue].Value = -5;  // below 0
  EXPECT_EQ(CellText(t, kRevenue, false), ". . . . . .");
  EXPECT_EQ(CellText(t, kRevenue, true), "-5");
  t[kRevenue].Value = 0;
  EXPECT_EQ(CellText(t, kRevenue, true), ". . . . . .");
}

struct PeriodCase {
  double periodsPerYear;
  double timePeriod;
  const char* caption;
  const char* length;
  int button;
};

// Whole lengths show no decimals and plural units take an "s". Buttons are 0 to 3 for day, week,
// month and year; 4 periods per year gets no unit word and button −1.
TEST(PeriodDisplayTest, CaptionUnitWordAndButton) {
  CellTable t;
  BuildCellTable(t);
  const PeriodCase cases[] = {
      {12, 6, "Time Period 6 Months", "6.00", 2},    {1, 1, "Time Period 1 Year", "1.00", 3},
      {1, 2.5, "Time Period 2.50 Years", "2.50", 3}, {52, 13, "Time Period 13 Weeks", "13.00", 1},
      {365, 1, "Time Period 1 Day", "1.00", 0},      {12, 180 / (365.0 / 12), "Time Period 5.92 Months", "5.92", 2},
      {4, 3, "Time Period 3", "3.00", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    t[kPeriodsPerYear].Value = c.periodsPerYear;
    t[kTimePeriod].Value = c.timePeriod;
    const PeriodDisplay d = PeriodDisplayFor(t);
    EXPECT_EQ(d.caption, c.caption);
    EXPECT_EQ(d.lengthText, c.length);
    EXPECT_EQ(d.unitButton, c.button);
  }
}

// Time Period is Days over the days per unit: 180 / (365 / 12) ≈ 5.917.
TEST(ShowCellTest, DaysRecomputeTimePeriodAndCaption) {
  testing::RecordingHost host;
  Model model(host);
  model.cells[kPeriodsPerYear].Value = 12;
  model.cells[kDays].Value = 180;
  model.ShowCell(kDays);
  EXPECT_NEAR(model.cells[kTimePeriod].Value, 5.917, 0.001);
  ASSERT_EQ(host.periods.size(), 1u);
  EXPECT_EQ(host.periods.back().caption, "Time Period 5.92 Months");

  // An unknown period count leaves Time Period alone.
  model.cells[kPeriodsPerYear].Value = 7;
  model.cells[kTimePeriod].Value = 3;
  model.ShowCell(kDays);
  EXPECT_EQ(model.cells[kTimePeriod].Value, 3);

  host.periods.clear();
  model.ShowCell(kRevenue);
  // Cell numbers 0 and −1 are ignored, so they send no text and no caption.
  model.ShowCell(0);
  model.ShowCell(-1);
  EXPECT_TRUE(host.periods.empty());
  EXPECT_EQ(host.cellText.count(0), 0u);
  EXPECT_EQ(host.cellText.at(kRevenue), ". . . . . .");
}

}  // namespace
}  // namespace keldray
