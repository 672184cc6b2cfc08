/*
 * Checks the limits JsonInput puts around nlohmann::json. Parse reports malformed or too deeply
 * nested text through a string instead of an exception, Preview renders a value in bounded length,
 * and WholeNumber and Float return a number only when the target type can hold it. Parsing and
 * number reading are driven by tables of cases, while Preview is compared with dump() and with
 * fixed results.
 */
#include "platform/core/JsonInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;
using nlohmann::json;

TEST(JsonInput, ParseNeverThrowsAndSaysWhy) {
  struct Case {
    std::string text;
    bool comments;
    const char* error;  // nullptr: parses
  };
  // The depth limit is inclusive: 256 nested arrays parse, 257 do not. The 100000 open braces give
  // a plain parse error because an object key cannot start with '{', while the 100000 balanced
  // brackets are valid JSON and fail on depth alone.
  const Case cases[] = {
      {"[1, {\"a\": 2}]", false, nullptr},
      {"// note\n[1]", true, nullptr},
      {"// note\n[1]", false, "parse error at line 1"},
      {"[1e400]", false, "number overflow parsing '1e400'"},
      {"[1,", false, "parse error"},
      {"", false, "parse error"},
      {std::string(JsonInput::kMaxDepth, '[') + std::string(JsonInput::kMaxDepth, ']'), false, nullptr},
      {std::string(JsonInput::kMaxDepth + 1, '[') + std::string(JsonInput::kMaxDepth + 1, ']'), false,
       "nested deeper than 256 levels"},
      {std::string(100000, '{') , false, "parse error"},
      {std::string(100000, '[') + std::string(100000, ']'), false, "nested deeper than 256 levels"},
      {"[\"" + std::string(5000, 'x'), false, "..."},  // a long token in the message is cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    const auto parsed = JsonInput::Parse(c.text, c.comments, error);
    EXPECT_EQ(parsed.has_value(), c.error == nullptr) << error;
    if (c.error) {
      EXPECT_THAT(error, HasSubstr(c.error));
      EXPECT_LT(error.size(), 1000u);
    }
  }
}

TEST(JsonInput, PreviewIsDumpForShortValuesAndCutForLongOrDeepOnes) {
  for (const char* text : {"1", "-2.5", "\"say \\\"hi\\\"\"", "null", "[]", "{}", "[1,[2,[3]]]", R"({"a":{"b":[true]},"c":1})"}) {
    const json value = json::parse(text);
    EXPECT_EQ(JsonInput::Preview(value), value.dump());
  }
  json deep = 1;
  for (int i = 0; i < 100000; ++i) deep = json::array({std::move(deep)});
  EXPECT_EQ(JsonInput::Preview(deep), "[[[[[[[[[[[[[...]]]]]]]]]]]]]");
  // A full dump() of this array would take 20001 characters: 10000 digits, 9999 commas and two
  // brackets.
  const std::string wide = JsonInput::Preview(json(std::vector<int>(10000, 7)));
  EXPECT_LT(wide.size(), 500u);
  EXPECT_THAT(wide, ::testing::EndsWith("..."));
}

TEST(JsonInput, NumbersAreReadOnlyWithinRange) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> whole;
    std::optional<float> real;
  };
  // 18446744073709551615 and 9.3e18 are integral but lie above INT64_MAX, so only Float accepts
  // them. 1e300 is also beyond float, which ends near 3.4e38. A quoted 3 and true are not
  // converted to numbers.
  const Case cases[] = {
      {"3", 3, 3.0f},
      {"3.0", 3, 3.0f},
      {"-4.5", std::nullopt, -4.5f},
      {"9223372036854775807", INT64_MAX, 9223372036854775807.0f},
      {"18446744073709551615", std::nullopt, 18446744073709551615.0f},
      {"1e30", std::nullopt, 1e30f},
      {"9.3e18", std::nullopt, 9.3e18f},
      {"1e300", std::nullopt, std::nullopt},
      {"\"3\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const json value = json::parse(c.text);
    EXPECT_EQ(JsonInput::WholeNumber(value), c.whole);
    EXPECT_EQ(JsonInput::Float(value), c.real);
  }
}

}  // namespace
