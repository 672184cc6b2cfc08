#pragma once
// The owner of the translation table "MultiLanguage_train" and of the current language.
//
// The table is tab-separated text. Row 0 is the header: cell 0 is ignored, cells 1..N name the
// languages as the device's language query spells them ("English", "French", ...), in the order
// of LanguageIndex.h. Every later row is cell 0 the key, cell c the text for language c - 1; an
// underscore inside a text is a line break. Rows are cut at line feeds and cells at tabs with
// nothing trimmed, so the table must use bare line feeds (a carriage return would stay in the
// last cell and hide the last language).
//
// The component survives scene loads. When created it loads the table, picks the language (the
// stored "selectedLanguage", else the device language, which is then stored), builds the key-to-text
// maps of that language and of English, publishes the language index and raises the event.
// Lookups that find nothing return the empty string; the callers treat it as "no translation".
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localization/LanguageSetupEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameObject;

class languageSetup : public Component {
 public:
  using TextMap = std::unordered_map<std::string, std::string>;

  // --- Shared state --------------------------------------------------------------------------------
  static Handle<languageSetup> langObj;          // the instance created last
  static int CurrentlangIndex;                   // LanguageIndex of the selected language; 0 at start
  static LanguageSetupEvent languageSetupEvent;  // raised after a language has been applied
  static TextMap AllAttributes;                  // key -> text of the selected language (unshaped)
  static TextMap AllAttributesEnglish;           // key -> English text

  // --- Instance state ------------------------------------------------------------------------------
  std::vector<std::string> AllDataInRows;  // the table's rows, as cut at line feeds
  std::vector<std::string> languagesList;  // the header's language names, lower-cased
  std::string localLanguage;               // the selected language's name
  int index = -1;                          // table column of the last setLanguage/setEnglishLanguage
  int selectedLanguageIndex = 0;           // table column of the selected language
  std::string resLoadPath;                 // folder of localized images: "english/"
  std::atomic<bool> isXmlDownloaded{false};  // reload request, served at the next frame

  // --- Scene data ----------------------------------------------------------------------------------
  // Font family names (as FontLibrary finds them): [0] default, [1] Korean/Japanese/Chinese,
  // [2] Arabic. The text widgets resolve them.
  std::vector<std::string> LanguageFonts;
  std::string buttonsFont;                // font of button labels while English is current
  std::vector<GameObject*> DisableThings;  // switched on two seconds after the first frame

  void Awake() override;
  void Start() override;
  void Update() override;

  // Applies a language by its header name (any case). Unknown: logs "Language not found" and
  // keeps the previous language, maps and index.
  void setLanguage(const std::string& name);
  // Builds AllAttributesEnglish from the column named `name`.
  void setEnglishLanguage(const std::string& name);
  // The language to apply at load: the stored choice, else the device language (stored then).
  std::string SelectedLanguage();
  // Parses a whole table text and applies it.
  void ExecuteText(std::string_view text);
  // Splits at every `separator`, keeping empty pieces ("a\t\tb" -> "a", "", "b").
  static std::vector<std::string> SplitText(std::string_view text, char separator);
  // Reloads the table from the resource.
  void loadXmlData();
  // The table text from the resource, nullopt (logged) when it is missing.
  std::optional<std::string> readLocalData();
  // Logs that the table changed and reloads it. Nothing in the game calls it.
  void ReadXML();
  // Switches on DisableThings 0, 1 and 2.
  void enableThings();
  // Download-completed handler: asks for a reload at the next frame. Safe from any thread.
  void Completed();

  // --- Lookups -------------------------------------------------------------------------------------
  // The selected language's text for `key`; Arabic texts are shaped on every lookup.
  static std::string getTxtFromXml(const std::string& key);
  // The English text for `key`, never shaped.
  static std::string getEnglishTxtFromXml(const std::string& key);
  // The selected language's text for the lower-cased key with every underscore turned into a
  // line break. Arabic lines are shaped one by one, so they keep their top-to-bottom order.
  static std::string getNsetText(const std::string& key);

  // Back to the values of a fresh process (tests).
  static void ResetStatics();

 private:
  // Fills `map` from every row 1.. with cell 0 -> cell `column`; rows without that cell are skipped.
  void BuildMap(int column, TextMap& map) const;

  std::vector<Handle<GameObject>> thingsToEnable_;
};
