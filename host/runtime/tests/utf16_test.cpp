#include "host/runtime/utf16.h"

#include <gtest/gtest.h>

namespace orvex::rt {
namespace {

TEST(Utf16, RoundTripsEveryPlane) {
  // ASCII, Hangul (3 bytes), a 2-byte letter and an emoji outside the BMP.
  const std::string text = "SID 1046 \xED\x95\x9C\xEA\xB8\x80 \xC3\xA9 \xF0\x9F\x98\x80";
  const std::u16string wide = to_utf16(text);
  EXPECT_EQ(wide, u"SID 1046 \uD55C\uAE00 \u00E9 \U0001F600");
  EXPECT_EQ(from_utf16(wide), text);
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},               // a byte that begins nothing
      {"a\xED\x95", u"a\uFFFD\uFFFD"},        // cut short at the end
      {"\xC0\x80", u"\uFFFD"},                 // an overlong NUL
      {"\xED\xA0\x80", u"\uFFFD"},             // an encoded surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(to_utf16(c.utf8), c.wide) << c.utf8;
  EXPECT_EQ(from_utf16(u"x\xD800y"), "x\xEF\xBF\xBDy");  // an unpaired surrogate
}

}  // namespace
}  // namespace orvex::rt
