#pragma once
// A twelve-entry text array in the order of LanguageIndex.h, as the components that show fixed
// texts hold them (station messages, tutorial hints, crash titles...). The Arabic entry is shaped
// once, when the array is built, and stored shaped; the entry shown is picked at the moment the text
// is shown, from the current language index.
//
//   const LocalizedTexts lf1_txt{{"Crashed !", "Écrasé !", ..., "لقد اصطدمت!"}};
//   title->text = lf1_txt.Current();
#include <array>
#include <string>
#include <string_view>

#include "localization/LanguageIndex.h"

class LocalizedTexts {
 public:
  using Entries = std::array<std::string_view, LanguageIndex::kCount>;

  LocalizedTexts() = default;  // twelve empty texts
  explicit LocalizedTexts(const Entries& entries);

  // The entry of `languageIndex`; an index outside 0..11 gives the English entry.
  const std::string& operator[](int languageIndex) const;
  // The entry of languageSetup::CurrentlangIndex.
  const std::string& Current() const;

  const std::array<std::string, LanguageIndex::kCount>& All() const { return texts_; }

 private:
  std::array<std::string, LanguageIndex::kCount> texts_;
};
