#pragma once
// A clean language owner per test: a scratch store and content folder, the device language set by
// the test, and languageSetup's shared state put back afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "localization/languageSetup.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/system/SystemInfo.h"
#include "state/StateTestSupport.h"

namespace language_test {

// Joins cells with tabs and rows with bare line feeds, without a line feed at the end.
inline std::string Table(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r) text += '\n';
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c) text += '\t';
      text += rows[r][c];
    }
  }
  return text;
}

inline const std::vector<std::string>& TwelveLanguages() {
  static const std::vector<std::string> header = {"Key",     "English", "French",  "Spanish", "Portuguese",
                                                  "Italian", "Dutch",   "Russian", "German",  "Korean",
                                                  "Japanese", "Chinese", "Arabic"};
  return header;
}

// A key row for the twelve languages: the English text, then "<text> (<column>)" for the others,
// the Arabic one given separately.
inline std::vector<std::string> Row(const std::string& key, const std::string& english, const std::string& arabic) {
  std::vector<std::string> row = {key, english};
  for (int c = 2; c <= 11; ++c) row.push_back(english + " #" + std::to_string(c));
  row.push_back(arabic);
  return row;
}

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Open((dir_.path() / "prefs.sqlite").string());
    Engine::Get().Reset();
    languageSetup::ResetStatics();
    SystemInfo::SetLanguageOverride("English");
  }
  void TearDown() override {
    Engine::Get().Reset();
    languageSetup::ResetStatics();
    SystemInfo::SetLanguageOverride(std::nullopt);
    PlayerPrefs::Close();
  }

  // Ships `text` as the translation table of this test.
  void UseTable(const std::string& text) {
    content_.Write("MultiLanguage_train.tsv", text);
    if (!env_) env_.emplace("FERROVALE_CONTENT", content_.path().string());
  }
  static languageSetup* Create(const std::string& name = "LanguageSetup") {
    return Engine::Get().CreateObject(name)->AddComponent<languageSetup>();
  }

  state_test::TempDir dir_;
  state_test::TempDir content_;
  std::optional<state_test::ScopedEnv> env_;
};

}  // namespace language_test
