/*
 * Pins the UTF-8 codec in both directions: well-formed text survives a round trip, while bad bytes
 * or values become U+FFFD and the text after them is still converted.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, RoundTripsEveryEncodedLength) {
  // One code point of each encoded length: 1 byte (A), 2 (e acute), 3 (Arabic beh), 4 (emoji).
  const std::u32string points = U"A\u00E9\u0628\U0001F682";
  const std::string bytes = Utf8::Encode(points);
  EXPECT_EQ(bytes, "A\xC3\xA9\xD8\xA8\xF0\x9F\x9A\x82");
  EXPECT_EQ(Utf8::Decode(bytes), points);
}

TEST(Utf8, MalformedInputDecodesToReplacementAndResynchronises) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  // The number of marks matters: E0 80 AF has the shape of a three-byte sequence and gives one
  // mark for the whole, while C0 AF gives one for each byte. The trailing z, b and x show that
  // decoding picks up again at the next good character.
  const Case cases[] = {
      {"stray continuation", "a\x80z", U"a\uFFFDz"},
      {"truncated at end", "a\xD8", U"a\uFFFD"},
      {"truncated before ascii", "\xE0\xA4" "b", U"\uFFFDb"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
      {"invalid lead", "\xFF" "x", U"\uFFFDx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::Decode(c.bytes), c.expected) << c.name;
  }
}

TEST(Utf8, EncodingReplacesValuesThatAreNotScalarValues) {
  EXPECT_EQ(Utf8::Encode(std::u32string{char32_t{0xD800}, U'x', char32_t{0x110000}}),
            "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
