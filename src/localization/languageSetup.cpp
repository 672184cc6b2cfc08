/*
 * Turns the table text into two key-to-text maps, one for the selected language and one for
 * English, which the static lookups read. Awake and later reloads take the same path: loadXmlData
 * reads the resource, ExecuteText cuts it into rows and header names, and setLanguage and
 * setEnglishLanguage each build a map through BuildMap. Column numbers are one higher than
 * language indices, because column 0 holds the keys.
 */
#include "localization/languageSetup.h"

#include "localization/LanguageIndex.h"
#include "localization/TextCase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/system/Resources.h"
#include "platform/system/SystemInfo.h"
#include "platform/text/ArabicShaping.h"
#include "state/SavedProgress.h"

FERRO_COMPONENT(languageSetup) {
  type.Field("LanguageFonts", &languageSetup::LanguageFonts)
      .Field("buttonsFont", &languageSetup::buttonsFont)
      .Field("DisableThings", &languageSetup::DisableThings)
      .Method("setLanguage", &languageSetup::setLanguage)
      .Method("loadXmlData", &languageSetup::loadXmlData)
      .Method("ReadXML", &languageSetup::ReadXML)
      .Method("enableThings", &languageSetup::enableThings);
}

// Static, so lookups work without an instance; until the first load they find empty maps.
Handle<languageSetup> languageSetup::langObj;
int languageSetup::CurrentlangIndex = LanguageIndex::English;
LanguageSetupEvent languageSetup::languageSetupEvent;
languageSetup::TextMap languageSetup::AllAttributes;
languageSetup::TextMap languageSetup::AllAttributesEnglish;

namespace {

constexpr const char* kTableResource = "MultiLanguage_train";
constexpr float kEnableThingsDelay = 2.0f;

}  // namespace

void languageSetup::Awake() {
  DontDestroyOnLoad(&gameObject());
  langObj = this;
  resLoadPath = "english/";
  loadXmlData();
}

void languageSetup::Start() {
  // Held by handle: these may be scene objects that a scene load destroys before the call is due.
  thingsToEnable_.assign(DisableThings.begin(), DisableThings.end());
  Invoke("enableThings", kEnableThingsDelay);
}

void languageSetup::Update() {
  // Reads and clears the flag in one step, so a request that arrives during the reload stays set
  // for the next frame. The reload itself runs here, not on the thread that called Completed.
  if (isXmlDownloaded.exchange(false)) loadXmlData();
}

std::vector<std::string> languageSetup::SplitText(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    // After a trailing separator start equals the text's length, which find and substr accept; the
    // last piece is then empty.
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

void languageSetup::ExecuteText(std::string_view text) {
  AllDataInRows = SplitText(text, '\n');
  // SplitText returns at least one piece, so front() exists even for an empty text; the language
  // list then stays empty.
  const std::vector<std::string> header = SplitText(AllDataInRows.front(), '\t');
  const std::string language = SelectedLanguage();
  languagesList.clear();
  for (std::size_t c = 1; c < header.size(); ++c) languagesList.push_back(TextCase::ToLower(header[c]));
  setLanguage(language);
  setEnglishLanguage("english");
}

std::string languageSetup::SelectedLanguage() {
  localLanguage = TextCase::ToLower(SystemInfo::Language());
  // A stored choice outranks the device language and is returned as written; setLanguage
  // lower-cases it.
  if (PlayerPrefs::HasKey(SavedProgress::kSelectedLanguage)) {
    localLanguage = PlayerPrefs::GetString(SavedProgress::kSelectedLanguage);
    return localLanguage;
  }
  // Stored even when the table lacks the language, so the choice stays the device's first one.
  PlayerPrefs::SetString(SavedProgress::kSelectedLanguage, localLanguage);
  return localLanguage;
}

void languageSetup::BuildMap(int column, TextMap& map) const {
  map.clear();
  const auto cell = static_cast<std::size_t>(column);
  for (std::size_t row = 1; row < AllDataInRows.size(); ++row) {
    std::vector<std::string> cells = SplitText(AllDataInRows[row], '\t');
    // Also drops the empty row after a final line feed: it has one cell, and column is at least 1.
    if (cells.size() <= cell) continue;
    // emplace leaves an existing entry alone, so the first row with a key wins. The warning prints
    // it->first because cells[0] may have been moved from.
    const auto [it, added] = map.emplace(std::move(cells[0]), std::move(cells[cell]));
    if (!added) Log::Warning("Language table: key \"{}\" appears again in row {}; the first one is kept", it->first, row);
  }
}

// Does not store the choice: a reload goes back to the name in PlayerPrefs, so a caller that wants
// it to last must save it there.
void languageSetup::setLanguage(const std::string& name) {
  localLanguage = TextCase::ToLower(name);
  index = -1;
  for (std::size_t p = 0; p < languagesList.size(); ++p) {
    if (languagesList[p] == localLanguage) {
      // French, second in the list, has p = 1: column 2 in the table, language index 1.
      index = static_cast<int>(p) + 1;
      CurrentlangIndex = static_cast<int>(p);
      break;
    }
  }
  // Returning here leaves CurrentlangIndex, selectedLanguageIndex and AllAttributes untouched, and
  // no event is raised.
  if (index == -1) {
    Log::Error("Language not found");
    return;
  }
  // Kept apart from index, which setEnglishLanguage overwrites with the English column.
  selectedLanguageIndex = index;
  TextMap fresh;
  BuildMap(index, fresh);
  AllAttributes = std::move(fresh);
  // Raised last, so handlers that look up texts get the new map together with the matching
  // language index.
  if (languageSetupEvent.HasSubscribers()) languageSetupEvent.Raise();
}

// Leaves CurrentlangIndex and localLanguage alone and raises no event, since the selected language
// does not change.
void languageSetup::setEnglishLanguage(const std::string& name) {
  const std::string wanted = TextCase::ToLower(name);
  index = -1;
  for (std::size_t p = 0; p < languagesList.size(); ++p) {
    if (languagesList[p] == wanted) {
      index = static_cast<int>(p) + 1;
      break;
    }
  }
  if (index == -1) {
    Log::Error("Language not found");
    return;
  }
  TextMap fresh;
  BuildMap(index, fresh);
  AllAttributesEnglish = std::move(fresh);
}

std::optional<std::string> languageSetup::readLocalData() {
  std::optional<std::string> text = Resources::LoadText(kTableResource);
  if (!text) Log::Error("Language table \"{}\" is missing; the texts stay as they are", kTableResource);
  return text;
}

void languageSetup::loadXmlData() {
  // When the resource is missing, the current rows, maps and language stay in use.
  if (const std::optional<std::string> text = readLocalData()) ExecuteText(*text);
}

void languageSetup::ReadXML() {
  Log::Warning("Updating language XML.. Version number changed");
  loadXmlData();
}

void languageSetup::enableThings() {
  // Goes through three entries whatever the list's length; a short list or a destroyed object
  // gives a warning for that entry. The handles are filled in Start.
  for (std::size_t i = 0; i < 3; ++i) {
    GameObject* thing = i < thingsToEnable_.size() ? thingsToEnable_[i].get() : nullptr;
    if (thing) {
      thing->SetActive(true);
    } else {
      Log::Warning("languageSetup: DisableThings entry {} is missing", i);
    }
  }
}

void languageSetup::Completed() { isXmlDownloaded = true; }

std::string languageSetup::getTxtFromXml(const std::string& key) {
  // The key must match the table's spelling exactly, including case.
  const auto it = AllAttributes.find(key);
  if (it == AllAttributes.end()) return {};
  if (CurrentlangIndex == LanguageIndex::Arabic) return ArabicShaping::Shape(it->second);
  return it->second;
}

std::string languageSetup::getEnglishTxtFromXml(const std::string& key) {
  const auto it = AllAttributesEnglish.find(key);
  return it == AllAttributesEnglish.end() ? std::string{} : it->second;
}

std::string languageSetup::getNsetText(const std::string& key) {
  // BuildMap stores keys as written, so this finds just those the table spells in lower case.
  const auto it = AllAttributes.find(TextCase::ToLower(key));
  if (it == AllAttributes.end()) return {};
  std::string text = it->second;
  // Replacing single bytes cannot damage UTF-8 text, as no multi-byte character contains the
  // underscore's byte.
  for (char& c : text) {
    if (c == '_') c = '\n';
  }
  // Lines are broken before shaping: shaping puts a whole line in right-to-left order, so an
  // underscore turned into a break afterwards would show the last line of an Arabic text first.
  if (CurrentlangIndex == LanguageIndex::Arabic) return ArabicShaping::Shape(text);
  return text;
}

// Clears the shared state alone; an existing component keeps its rows, language list and column
// numbers.
void languageSetup::ResetStatics() {
  langObj = nullptr;
  CurrentlangIndex = LanguageIndex::English;
  languageSetupEvent.Clear();
  AllAttributes.clear();
  AllAttributesEnglish.clear();
}
