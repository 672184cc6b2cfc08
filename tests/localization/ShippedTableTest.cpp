// The translation table the game ships: its format invariants, and real translations in every
// column.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "localization/LanguageIndex.h"
#include "localization/languageSetup.h"
#include "platform/system/Resources.h"
#include "platform/text/Utf8.h"

namespace {

using language_test::LanguageTest;

// Gives no rows when the table cannot be loaded, and one row for an empty file, so callers assert
// more than one row before they read rows[0].
std::vector<std::vector<std::string>> ShippedRows() {
  const std::optional<std::string> text = Resources::LoadText("MultiLanguage_train");
  if (!text) return {};
  std::vector<std::vector<std::string>> rows;
  for (const std::string& row : languageSetup::SplitText(*text, '\n')) rows.push_back(languageSetup::SplitText(row, '\t'));
  return rows;
}

// Both bounds are included and one letter is enough, so digits or Latin words beside it do no
// harm.
bool HasLetterIn(const std::string& text, char32_t first, char32_t last) {
  for (char32_t c : Utf8::Decode(text))
    if (c >= first && c <= last) return true;
  return false;
}

TEST(ShippedTableTest, IsWellFormed) {
  const auto rows = ShippedRows();
  ASSERT_GT(rows.size(), 1u);
  // The column order is fixed: a language's column is its LanguageIndex plus one, as the key takes
  // column 0.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Key", "English", "French", "Spanish", "Portuguese", "Italian", "Dutch",
                                                "Russian", "German", "Korean", "Japanese", "Chinese", "Arabic"}));
  std::set<std::string> keys;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    SCOPED_TRACE(row.empty() ? std::to_string(r) : row[0]);
    ASSERT_EQ(row.size(), 13u);  // also catches an empty last line
    EXPECT_TRUE(keys.insert(row[0]).second) << "duplicate key";
    for (char c : row[0]) EXPECT_FALSE(c >= 'A' && c <= 'Z') << "keys are looked up lower-cased";
    for (const std::string& cell : row) {
      EXPECT_FALSE(cell.empty());
      // SplitText trims nothing, so a file with CRLF line ends would leave a carriage return in
      // the Arabic cell of each row.
      EXPECT_EQ(cell.find('\r'), std::string::npos);
      EXPECT_EQ(Utf8::Decode(cell).find(Utf8::kReplacement), std::u32string::npos) << "malformed UTF-8";
    }
  }
}

TEST(ShippedTableTest, EveryColumnIsTranslated) {
  const auto rows = ShippedRows();
  ASSERT_GT(rows.size(), 1u);
  struct Script {
    int column;
    char32_t first, last;
  };
  // Russian Cyrillic, Korean Hangul, Japanese kana or kanji, Chinese Han, Arabic letters.
  const Script scripts[] = {{7, 0x400, 0x4FF},  {9, 0xAC00, 0xD7A3}, {10, 0x3040, 0x9FFF},
                            {11, 0x4E00, 0x9FFF}, {12, 0x600, 0x6FF}};
  for (std::size_t column = 2; column <= 12; ++column) {
    int sameAsEnglish = 0;
    // The comparison adds 1 for each text equal to the English one. With 100 rows, 24 equal texts
    // pass (96 < 100) and 25 fail.
    for (std::size_t r = 1; r < rows.size(); ++r) sameAsEnglish += rows[r][column] == rows[r][1];
    // Some words are the same in other languages (Dutch "Camera", "Level", "Later"); a column
    // copied from English or left unfinished shares far more.
    EXPECT_LT(sameAsEnglish * 4, static_cast<int>(rows.size())) << rows[0][column];
  }
  for (const Script& s : scripts) {
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const std::string& cell = rows[r][static_cast<std::size_t>(s.column)];
      // These two are written in Latin letters in any script.
      if (cell == "OK" || cell == "XP") continue;
      EXPECT_TRUE(HasLetterIn(cell, s.first, s.last)) << rows[0][static_cast<std::size_t>(s.column)] << ": " << cell;
    }
  }
}

// Loads the real table, since UseTable is not called, once for each name. The names stand in
// LanguageIndex order, so i is also the expected index.
TEST_F(LanguageTest, TheShippedTableLoadsForEveryLanguageName) {
  const char* names[] = {"English", "French", "Spanish", "Portuguese", "Italian", "Dutch",
                         "Russian", "German", "Korean",  "Japanese",   "Chinese", "Arabic"};
  for (int i = 0; i < LanguageIndex::kCount; ++i) {
    SCOPED_TRACE(names[i]);
    // The pass before stored its language, and a stored choice wins over the device, so it has to
    // go first.
    PlayerPrefs::DeleteAll();
    languageSetup::ResetStatics();
    SystemInfo::SetLanguageOverride(names[i]);
    Create();
    EXPECT_EQ(languageSetup::CurrentlangIndex, i);
    EXPECT_FALSE(languageSetup::getTxtFromXml("levelcomplete").empty());
    EXPECT_EQ(languageSetup::getEnglishTxtFromXml("levelcomplete"), "Level Complete!");
  }
  // Equal sizes mean that no row lacked its column in the last language loaded.
  EXPECT_EQ(languageSetup::AllAttributes.size(), languageSetup::AllAttributesEnglish.size());
}

}  // namespace
