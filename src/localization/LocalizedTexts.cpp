#include "localization/LocalizedTexts.h"

#include "localization/languageSetup.h"
#include "platform/text/ArabicShaping.h"

LocalizedTexts::LocalizedTexts(const Entries& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) texts_[i] = std::string(entries[i]);
  texts_[LanguageIndex::Arabic] = ArabicShaping::Shape(texts_[LanguageIndex::Arabic]);
}

const std::string& LocalizedTexts::operator[](int languageIndex) const {
  // A table with more columns than the arrays have entries could select a column past the end.
  if (languageIndex < 0 || languageIndex >= LanguageIndex::kCount) return texts_[LanguageIndex::English];
  return texts_[static_cast<std::size_t>(languageIndex)];
}

const std::string& LocalizedTexts::Current() const { return (*this)[languageSetup::CurrentlangIndex]; }
