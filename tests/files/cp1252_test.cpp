/*
 * Checks the code page 1252 conversions: every byte from 0 to 255 comes back unchanged through
 * UTF-8, and text outside the page or not valid UTF-8 becomes one question mark per character or
 * bad byte.
 */
#include "files/cp1252.h"

#include <gtest/gtest.h>

namespace keldray {
namespace {

TEST(Cp1252Test, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252Test, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20ac");
  EXPECT_EQ(Cp1252ToUtf8("Caf\xe9"), "Caf\u00e9");
  EXPECT_EQ(Utf8ToCp1252("\u20ac 5 \u2013 Caf\u00e9"), "\x80 5 \x96 Caf\xe9");
  EXPECT_EQ(Utf8ToCp1252("\u4e2d"), "?");        // not in the code page
  EXPECT_EQ(Utf8ToCp1252("\xff\xc3"), "??");     // not UTF-8
  EXPECT_EQ(Utf8ToCp1252("\U0001F600x"), "?x");  // four-byte sequence
}

}  // namespace
}  // namespace keldray
