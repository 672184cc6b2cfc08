// The translation table as languageSetup reads it: arbitrary bytes as the tab-separated text, with
// the stored language choice being English, Arabic (every lookup shaped) or a language the table
// may not have. Then every key is looked up the three ways the game does, and a fixed text array
// is shown in whatever language the table made current.
#include <cstddef>
#include <cstdint>
#include <string>

#include "localization/LocalizedTexts.h"
#include "localization/languageSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "state/SavedProgress.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static languageSetup* table = [] {
    fuzzsupport::QuietLog();
    PlayerPrefs::Open("");  // in memory
    Engine::Get().Reset();
    return Engine::Get().CreateObject("LanguageSetup")->AddComponent<languageSetup>();
  }();
  static const LocalizedTexts shown{{"Crashed !", "Écrasé !", "¡Choque!", "Batida!", "Schianto!", "Botsing!",
                                     "Авария!", "Unfall!", "충돌!", "衝突！", "撞车！", "لقد اصطدمت!"}};
  static const char* const kChoices[] = {"english", "arabic", "klingon"};

  languageSetup::ResetStatics();
  PlayerPrefs::SetString(SavedProgress::kSelectedLanguage, kChoices[size % 3]);
  table->ExecuteText(fuzzsupport::AsText(data, size));

  std::size_t looked = 0;
  for (const auto& [key, text] : languageSetup::AllAttributes) {
    if (++looked > 64) break;
    (void)languageSetup::getTxtFromXml(key);
    (void)languageSetup::getEnglishTxtFromXml(key);
    (void)languageSetup::getNsetText(key);
  }
  (void)shown.Current();
  return 0;
}
