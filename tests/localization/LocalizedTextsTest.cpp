/*
 * Checks a fixed set of twelve texts, one for each language. The Arabic entry is shaped when the
 * set is built, and the others stay as given. Current() reads the static language index, so the
 * fixture puts English back after each test.
 */
#include "localization/LocalizedTexts.h"

#include <gtest/gtest.h>

#include "localization/languageSetup.h"
#include "platform/text/ArabicShaping.h"

namespace {

// The order must follow LanguageIndex, because an index is used directly as the position.
const LocalizedTexts::Entries kCrashed = {"Crashed !", "Écrasé !", "¡Estrellado!", "Acidentado!",
                                          "Si è schiantato !", "Gecrasht !", "Авария!", "Abgestürzt !",
                                          "탈선!", "脱線！", "脱轨！", "لقد اصطدمت!"};

class LocalizedTextsTest : public ::testing::Test {
 protected:
  void TearDown() override { languageSetup::CurrentlangIndex = LanguageIndex::English; }
};

TEST_F(LocalizedTextsTest, TheArabicEntryIsStoredShaped) {
  const LocalizedTexts texts(kCrashed);
  EXPECT_EQ(texts[LanguageIndex::Arabic], ArabicShaping::Shape("لقد اصطدمت!"));
  EXPECT_NE(texts[LanguageIndex::Arabic], "لقد اصطدمت!");
  for (int i = 0; i < LanguageIndex::Arabic; ++i) EXPECT_EQ(texts[i], kCrashed[static_cast<std::size_t>(i)]) << i;
}

TEST_F(LocalizedTextsTest, TheShownEntryFollowsTheCurrentLanguage) {
  const LocalizedTexts texts(kCrashed);
  languageSetup::CurrentlangIndex = LanguageIndex::German;
  EXPECT_EQ(texts.Current(), "Abgestürzt !");
  languageSetup::CurrentlangIndex = LanguageIndex::Japanese;
  EXPECT_EQ(texts.Current(), "脱線！");
  // A table with more languages than the arrays know must not read past them.
  languageSetup::CurrentlangIndex = 12;
  // Valid indexes run from 0 to 11, so 12 and -1 both fall back to English.
  EXPECT_EQ(texts.Current(), "Crashed !");
  EXPECT_EQ(texts[-1], "Crashed !");
}

}  // namespace
