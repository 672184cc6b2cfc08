/*
 * Checks upper and lower casing of UTF-8 text in both directions; scripts without case pass
 * through unchanged.
 */
#include "localization/TextCase.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCaseTest, MapsTheLettersOfTheGamesLanguages) {
  struct Case {
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"ENGLISH", "english"},   {"FRANÇAIS", "français"}, {"ÉCRASÉ !", "écrasé !"},
      {"ŒUVRE", "œuvre"},       {"РУССКИЙ", "русский"},   {"ЁЛКА", "ёлка"},
      {"ΕΛΛΗΝΙΚΆ", "ελληνικά"}, {"ŁÓDŹ", "łódź"},         {"한국어 日本語 中文 العربية", "한국어 日本語 中文 العربية"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower);
    EXPECT_EQ(TextCase::ToLower(c.upper), c.lower);
    EXPECT_EQ(TextCase::ToUpper(c.lower), c.upper);
  }
  // No one-letter capital: kept.
  EXPECT_EQ(TextCase::ToUpper("straße"), "STRAßE");
  // × (U+00D7) and ÷ (U+00F7) lie 0x20 apart like a Latin-1 letter pair, but neither is a letter.
  EXPECT_EQ(TextCase::ToLower("×÷"), "×÷");
}

}  // namespace
