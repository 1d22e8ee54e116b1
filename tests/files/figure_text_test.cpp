/*
 * Tests ReadFigure, which turns the text of exactly one figure into a double or refuses it. The
 * first test lists spellings people and spreadsheets produce, each with the value it must give:
 * thousands marks, signs, brackets, a trailing minus, currency marks, percent, exponents and one
 * trailing cell end. The second test lists texts that must read as nothing.
 */
#include "files/figure_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace keldray {
namespace {

TEST(FigureTextTest, ReadsFiguresAsSpreadsheetsAndPackagesPrintThem) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1234.56", 1234.56},
      {"1,234.56", 1234.56},
      {"  1,234,567  ", 1234567},
      {"1 234 567", 1234567},
      {"1\xC2\xA0" "234.5", 1234.5},  // no-break space as the thousands mark
      {"-5", -5},
      {"+5", 5},
      {"\xE2\x88\x92" "7", -7},  // the typographic minus
      {"(1,234.56)", -1234.56},
      {"( 12 )", -12},
      {"1,234.56-", -1234.56},
      {"$1,200", 1200},
      {"-$40", -40},
      {"\xC2\xA3 40", 40},
      {"40 \xE2\x82\xAC", 40},
      {"12.5%", 12.5},
      {"-0.75 %", -0.75},
      {"1.5E+06", 1500000},
      {"2e-3", 0.002},
      {".5", 0.5},
      {"0", 0},
      {"1234.56\t", 1234.56},  // one spreadsheet cell copied
      {"1234.56\r\n", 1234.56},
      {"1234.56\n", 1234.56},
  };
  for (const Case& c : cases) {
    // The input text goes into any failure report, so a failing row names itself among the many
    // cases.
    SCOPED_TRACE(c.text);
    const std::optional<double> value = ReadFigure(c.text);
    // ASSERT stops this row before an empty optional would be dereferenced.
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, c.value);
  }
}

TEST(FigureTextTest, RefusesWhatIsNotExactlyOneFigure) {
  // Decimal-comma forms such as "1.234,56" and groups of other than three digits such as "12,34"
  // or "1,23" are refused.
  for (const char* text : {"", "   ", "abc", "12a3", "N/A", "1234\t5678", "12\n34", "1.234,56", "12,34", "1234,567",
                           "1,23", "--5", "-(5)", "(5", "5)", "5-%", "1.2.3", ".", "-", "1e", "1e+", "5 6",
                           "EUR 5", "12%%", "%12", "(12)-", "1,234.5,6", "\xE2\x80\xAE" "12"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadFigure(text).has_value());
  }
}

}  // namespace
}  // namespace keldray
