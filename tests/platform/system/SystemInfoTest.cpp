/*
 * Checks how the interface language is worked out from the user's locale settings.
 * `LanguageFromLocale` maps one locale string to a name, `LanguageFromEnvironment` decides which
 * variable supplies that string, and `Language` applies this to the real environment unless an
 * override is set. The first two are tested with plain values, while the last needs the process
 * environment changed for the length of the test.
 */
#include "platform/system/SystemInfo.h"

#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"

namespace {

// Only the language code counts: region, character set and modifier are ignored, as are letter
// case and the choice of "-" or "_". A full word such as "english" is not a code.
TEST(SystemInfo, LanguageFromLocaleNamesTheLanguageInEnglish) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"},  {"fr_FR.UTF-8", "French"},  {"es_MX", "Spanish"},
      {"pt_BR.utf8", "Portuguese"}, {"it_IT@euro", "Italian"},  {"nl_BE", "Dutch"},
      {"ru_RU.KOI8-R", "Russian"}, {"de_CH", "German"},        {"ko_KR.EUC-KR", "Korean"},
      {"ja_JP", "Japanese"},       {"zh_TW.Big5", "Chinese"},  {"zh_CN", "Chinese"},
      {"ar_EG.UTF-8", "Arabic"},   {"sv_SE", "Swedish"},       {"nb_NO", "Norwegian"},
      {"FR_fr", "French"},         {"pt-BR", "Portuguese"},    {"de", "German"},
      // The C locale is the untranslated interface, which is English.
      {"C", "English"},            {"C.UTF-8", "English"},     {"POSIX", "English"},
      {"", "Unknown"},             {"xx_YY", "Unknown"},       {"english", "Unknown"},
  };
  for (const auto& [locale, expected] : cases) {
    EXPECT_EQ(SystemInfo::LanguageFromLocale(locale), expected) << locale;
  }
}

// `LANGUAGE` is a colon-separated list that outranks the others, but only when they name a real
// locale other than C. In "xx::pt_BR:de" the unknown and the empty entry are skipped and pt_BR
// gives Portuguese.
TEST(SystemInfo, LanguageFromEnvironmentFollowsLocalePrecedence) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    Env env;
    const char* expected;
  };
  const Case cases[] = {
      {"LC_ALL wins", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, "German"},
      {"then LC_MESSAGES", {{"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, "French"},
      {"then LANG", {{"LANG", "es_ES.UTF-8"}}, "Spanish"},
      {"empty values skipped", {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "it_IT"}}, "Italian"},
      {"LANGUAGE over the locale", {{"LANG", "en_US"}, {"LANGUAGE", "fr:en"}}, "French"},
      {"LANGUAGE over LC_ALL", {{"LC_ALL", "en_US"}, {"LANGUAGE", "ko"}}, "Korean"},
      {"first recognised LANGUAGE entry", {{"LANG", "en_US"}, {"LANGUAGE", "xx::pt_BR:de"}},
       "Portuguese"},
      {"unrecognised LANGUAGE falls back", {{"LANG", "ja_JP"}, {"LANGUAGE", "xx"}}, "Japanese"},
      {"LANGUAGE ignored in the C locale", {{"LANG", "C"}, {"LANGUAGE", "fr"}}, "English"},
      {"LANGUAGE ignored without a locale", {{"LANGUAGE", "fr"}}, "English"},
      {"nothing set", {}, "English"},
      {"unknown locale", {{"LANG", "xx_XX"}}, "Unknown"},
  };
  for (const Case& c : cases) {
    // Behaves like `getenv`: null for an unset variable, but an empty string for one set to
    // nothing. The pointer refers to text inside `c.env`, which outlives the call.
    const auto lookup = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(SystemInfo::LanguageFromEnvironment(lookup), c.expected) << c.what;
  }
}

TEST(SystemInfo, OverrideReplacesTheEnvironmentUntilCleared) {
  testsupport::ScopedEnv all("LC_ALL", "ru_RU.UTF-8");
  // `LANGUAGE` would win over `LC_ALL`, so a value from the machine running the test has to be
  // removed first.
  testsupport::ScopedEnv language("LANGUAGE", std::nullopt);
  EXPECT_EQ(SystemInfo::Language(), "Russian");

  SystemInfo::SetLanguageOverride("Arabic");
  EXPECT_EQ(SystemInfo::Language(), "Arabic");

  // The override is shared by the whole process, so clearing it also keeps it from reaching later
  // tests.
  SystemInfo::SetLanguageOverride(std::nullopt);
  EXPECT_EQ(SystemInfo::Language(), "Russian");
}

}  // namespace
