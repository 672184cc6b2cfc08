/*
 * Checks how the language owner picks a language, loads its column from a tab-separated table and
 * answers lookups. Creating the owner already loads and applies the language, so a test sets the
 * device language or stored choice and writes its table before Create. The texts and the current
 * index are static, so they outlast an owner, and the shared fixture resets them around each test.
 * The last tests cover work done in later frames and the change event.
 */
#include "localization/languageSetup.h"

#include <gtest/gtest.h>

#include "LanguageTestSupport.h"
#include "localization/LanguageIndex.h"
#include "platform/core/Time.h"
#include "platform/text/ArabicShaping.h"
#include "state/StateTestSupport.h"

namespace {

using language_test::LanguageTest;
using language_test::Row;
using language_test::Table;
using language_test::TwelveLanguages;
using state_test::LogCapture;

constexpr const char* kArabicHello = "مرحبا";
constexpr const char* kArabicFirst = "السرعة";
constexpr const char* kArabicSecond = "القطار";

// Holds a plain text, one with an underscore as line break, and a key whose twelve cells are
// empty, so a blank text can be told from a missing key.
std::string TwelveLanguageTable() {
  std::vector<std::vector<std::string>> rows = {TwelveLanguages(), Row("hello", "Hello", kArabicHello),
                                                Row("twolines", "First_Second",
                                                    std::string(kArabicFirst) + "_" + kArabicSecond)};
  std::vector<std::string> blank = {"blank"};
  for (int c = 1; c <= 12; ++c) blank.push_back("");
  rows.push_back(blank);
  return Table(rows);
}

// n separators give n + 1 pieces, so a line feed at the end yields an empty last row and an empty
// text yields one empty piece.
TEST(SplitTextTest, KeepsEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(languageSetup::SplitText("a\t\tb", '\t'), (V{"a", "", "b"}));
  EXPECT_EQ(languageSetup::SplitText("", '\t'), (V{""}));
  EXPECT_EQ(languageSetup::SplitText("\t", '\t'), (V{"", ""}));
  EXPECT_EQ(languageSetup::SplitText("row\r\n", '\n'), (V{"row\r", ""}));
}

TEST_F(LanguageTest, TheDeviceLanguageIsUsedAndStoredOnTheFirstRun) {
  SystemInfo::SetLanguageOverride("French");
  UseTable(TwelveLanguageTable());
  int raised = 0;
  languageSetup::languageSetupEvent.Subscribe([&] { ++raised; });

  languageSetup* setup = Create();

  EXPECT_EQ(PlayerPrefs::GetString("selectedLanguage"), "french");
  EXPECT_EQ(languageSetup::CurrentlangIndex, LanguageIndex::French);
  // This counts table columns, with the key in column 0, so French is 2 here but 1 in
  // CurrentlangIndex.
  EXPECT_EQ(setup->selectedLanguageIndex, 2);
  EXPECT_EQ(setup->index, 1);  // setEnglishLanguage ran last
  // Two columns were loaded, French and English, but the event is raised for the chosen language
  // alone.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello #2");
  EXPECT_EQ(languageSetup::getEnglishTxtFromXml("hello"), "Hello");
  EXPECT_EQ(setup->languagesList.size(), 12u);
  // The names come from the header in lower case and without its "Key" cell, which is what makes
  // matching independent of case.
  EXPECT_EQ(setup->languagesList.front(), "english");
  EXPECT_EQ(setup->languagesList.back(), "arabic");
}

TEST_F(LanguageTest, AStoredChoiceWinsOverTheDeviceInAnyCase) {
  SystemInfo::SetLanguageOverride("French");
  PlayerPrefs::SetString("selectedLanguage", "GERMAN");
  UseTable(TwelveLanguageTable());

  languageSetup* setup = Create();

  EXPECT_EQ(languageSetup::CurrentlangIndex, LanguageIndex::German);
  EXPECT_EQ(setup->localLanguage, "german");
  EXPECT_EQ(PlayerPrefs::GetString("selectedLanguage"), "GERMAN");  // not rewritten
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello #8");
}

TEST_F(LanguageTest, AnUntranslatedDeviceLanguageFallsBackToEnglishArrays) {
  SystemInfo::SetLanguageOverride("Unknown");
  UseTable(TwelveLanguageTable());
  int raised = 0;
  languageSetup::languageSetupEvent.Subscribe([&] { ++raised; });

  {
    LogCapture log;
    Create();
    EXPECT_TRUE(log.Has(Log::Level::Error, "Language not found"));
  }
  EXPECT_EQ(PlayerPrefs::GetString("selectedLanguage"), "unknown");  // stored anyway
  EXPECT_EQ(languageSetup::CurrentlangIndex, LanguageIndex::English);
  EXPECT_EQ(raised, 0);
  // The chosen language loaded nothing, while the English texts are filled separately and still
  // answer.
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "");
  EXPECT_EQ(languageSetup::getEnglishTxtFromXml("hello"), "Hello");

  // Every later start says so again.
  LogCapture log;
  // The name stored by the first start is read again and fails to match in the same way.
  Create("Again");
  EXPECT_TRUE(log.Has(Log::Level::Error, "Language not found"));
}

TEST_F(LanguageTest, AnUnknownLanguageKeepsThePreviousOneInForce) {
  SystemInfo::SetLanguageOverride("Russian");
  UseTable(TwelveLanguageTable());
  languageSetup* setup = Create();
  int raised = 0;
  languageSetup::languageSetupEvent.Subscribe([&] { ++raised; });

  LogCapture log;
  setup->setLanguage("Klingon");
  EXPECT_TRUE(log.Has(Log::Level::Error, "Language not found"));
  EXPECT_EQ(raised, 0);
  // -1 marks the failed search, while the column and texts in force stay as they were.
  EXPECT_EQ(setup->index, -1);
  EXPECT_EQ(languageSetup::CurrentlangIndex, LanguageIndex::Russian);
  EXPECT_EQ(setup->selectedLanguageIndex, 7);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello #7");

  // A known one applies, leaves its column in `index` and raises the event.
  setup->setLanguage("Korean");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(setup->index, 9);
  EXPECT_EQ(languageSetup::CurrentlangIndex, LanguageIndex::Korean);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello #9");
  EXPECT_EQ(languageSetup::getEnglishTxtFromXml("hello"), "Hello");
}

TEST_F(LanguageTest, AShortHeaderNeverGivesAnIndexPastItsLanguages) {
  PlayerPrefs::SetString("selectedLanguage", "german");
  UseTable(Table({{"Key", "English", "French", "German"}, {"hello", "Hello", "Bonjour", "Hallo"}}));
  Create();
  // The index comes from this table's own header: German is column 3, so it gets 2 and not the 7
  // it has in the full table.
  EXPECT_EQ(languageSetup::CurrentlangIndex, 2);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hallo");
}

// getNsetText lower-cases the key and turns an underscore into a line feed, while getTxtFromXml
// takes both as they are. A missing key gives an empty text in either case.
TEST_F(LanguageTest, LookupsAndLineBreaks) {
  UseTable(TwelveLanguageTable());
  Create();
  EXPECT_EQ(languageSetup::getNsetText("TwoLines"), "First\nSecond");  // the key is lower-cased
  EXPECT_EQ(languageSetup::getTxtFromXml("TwoLines"), "");           // exact keys only
  EXPECT_EQ(languageSetup::getTxtFromXml("twolines"), "First_Second");
  EXPECT_EQ(languageSetup::getNsetText("blank"), "");
  EXPECT_EQ(languageSetup::getNsetText("missing"), "");
  EXPECT_EQ(languageSetup::getEnglishTxtFromXml("missing"), "");
}

TEST_F(LanguageTest, ArabicTextsAreShapedOnEveryLookupAndStoredUnshaped) {
  SystemInfo::SetLanguageOverride("Arabic");
  UseTable(TwelveLanguageTable());
  Create();
  ASSERT_EQ(languageSetup::CurrentlangIndex, LanguageIndex::Arabic);

  const std::string shaped = ArabicShaping::Shape(kArabicHello);
  ASSERT_NE(shaped, kArabicHello);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), shaped);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), shaped);  // never shaped twice
  // The map keeps the unshaped text, so each lookup shapes it afresh; storing the shaped form
  // would shape it again on the next call.
  EXPECT_EQ(languageSetup::AllAttributes.at("hello"), kArabicHello);
  EXPECT_EQ(languageSetup::getEnglishTxtFromXml("hello"), "Hello");

  // The first line stays on top: each line is shaped by itself.
  EXPECT_EQ(languageSetup::getNsetText("twolines"),
            ArabicShaping::Shape(kArabicFirst) + "\n" + ArabicShaping::Shape(kArabicSecond));
}

TEST_F(LanguageTest, RowsWithoutTheColumnAreSkippedAndTheRestLoads) {
  PlayerPrefs::SetString("selectedLanguage", "french");
  UseTable(Table({{"Key", "English", "French"},
                  {"short", "English only"},
                  {""},
                  {"hello", "Hello", "Bonjour"},
                  {"again", "Again", "Encore"}}));
  Create();
  EXPECT_EQ(languageSetup::getTxtFromXml("short"), "");
  EXPECT_EQ(languageSetup::getEnglishTxtFromXml("short"), "English only");
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Bonjour");
  EXPECT_EQ(languageSetup::getTxtFromXml("again"), "Encore");
  // "hello" and "again" remain. The row "short" has no French cell and the empty row has no text
  // at all, yet "short" still loads for English.
  EXPECT_EQ(languageSetup::AllAttributes.size(), 2u);
}

TEST_F(LanguageTest, ACarriageReturnStaysInTheLastCell) {
  PlayerPrefs::SetString("selectedLanguage", "french");
  UseTable("Key\tEnglish\tFrench\r\nhello\tHello\tBonjour\r\n");
  LogCapture log;
  languageSetup* setup = Create();
  // Nothing is trimmed: the last language's name keeps its carriage return and cannot match.
  EXPECT_EQ(setup->languagesList, (std::vector<std::string>{"english", "french\r"}));
  EXPECT_TRUE(log.Has(Log::Level::Error, "Language not found"));
  // English is not the last column, so its cells carry no carriage return and load as usual.
  EXPECT_EQ(languageSetup::getEnglishTxtFromXml("hello"), "Hello");
}

TEST_F(LanguageTest, ADuplicateKeyKeepsTheFirstText) {
  UseTable(Table({{"Key", "English"}, {"hello", "Hello"}, {"hello", "Hi"}}));
  LogCapture log;
  Create();
  // The later row "Hi" is dropped with a warning instead of replacing the first text.
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello");
  EXPECT_TRUE(log.Has(Log::Level::Warning, "\"hello\" appears again"));
}

TEST_F(LanguageTest, AMissingTableIsLoggedAndChangesNothing) {
  // Called for its side effect of pointing the content folder at this test's own, from which the
  // table is then removed.
  UseTable("");
  std::filesystem::remove(content_.path() / "MultiLanguage_train.tsv");
  LogCapture log;
  languageSetup* setup = Create();
  EXPECT_TRUE(log.Has(Log::Level::Error, "is missing"));
  EXPECT_TRUE(languageSetup::AllAttributes.empty());
  // The owner becomes the active one even though no table was loaded.
  EXPECT_EQ(languageSetup::langObj.get(), setup);
  EXPECT_EQ(setup->resLoadPath, "english/");
}

TEST_F(LanguageTest, TheNewestInstanceBecomesTheActiveOne) {
  UseTable(TwelveLanguageTable());
  languageSetup* first = Create("First");
  EXPECT_EQ(languageSetup::langObj.get(), first);
  languageSetup* second = Create("Second");
  EXPECT_EQ(languageSetup::langObj.get(), second);
  Engine::Get().Destroy(&second->gameObject());
  Engine::Get().Frame(0.02f);
  // The first owner still exists but is not put back in charge.
  EXPECT_EQ(languageSetup::langObj.get(), nullptr);  // a destroyed owner reads as missing
}

TEST_F(LanguageTest, ADownloadNoticeReloadsTheTableAtTheNextFrame) {
  UseTable(Table({{"Key", "English"}, {"hello", "Hello"}}));
  languageSetup* setup = Create();
  // Rewrites the file while the owner keeps the texts it has already read.
  UseTable(Table({{"Key", "English"}, {"hello", "Hello again"}}));

  Engine::Get().Frame(0.02f);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello");  // no reload without the notice

  setup->Completed();
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello");  // not before the frame
  Engine::Get().Frame(0.02f);
  EXPECT_EQ(languageSetup::getTxtFromXml("hello"), "Hello again");
  // The notice is used up by the reload, so it has to be given again for another one.
  EXPECT_FALSE(setup->isXmlDownloaded);
}

TEST_F(LanguageTest, ThingsAreSwitchedOnTwoGameSecondsAfterTheFirstFrame) {
  UseTable(TwelveLanguageTable());
  std::vector<GameObject*> things;
  for (const char* name : {"Panel", "Flag", "Badge"}) {
    things.push_back(Engine::Get().CreateObject(name));
    things.back()->SetActive(false);
  }
  Engine::Get().BeginBatch();
  languageSetup* setup = Create();
  // Filled within the batch, before the first frame schedules the switch-on.
  setup->DisableThings = things;
  Engine::Get().EndBatch();

  Engine::Get().Frame(0.1f);  // first frame: the call is scheduled
  Time::timeScale = 0.0f;     // paused time does not count
  // 30 frames of 0.1 s are 3 s, more than the two-second delay, so counting paused time would show
  // up here.
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(0.1f);
  Time::timeScale = 1.0f;
  // 19 frames make 1.9 s of game time, still short of two. The two frames after them reach 2.1 s,
  // which leaves room for rounding in the summed steps.
  for (int i = 0; i < 19; ++i) Engine::Get().Frame(0.1f);
  for (GameObject* thing : things) EXPECT_FALSE(thing->activeSelf()) << thing->name;
  Engine::Get().Frame(0.1f);
  Engine::Get().Frame(0.1f);
  for (GameObject* thing : things) EXPECT_TRUE(thing->activeSelf()) << thing->name;
}

TEST_F(LanguageTest, MissingThingsAreSkipped) {
  UseTable(TwelveLanguageTable());
  GameObject* kept = Engine::Get().CreateObject("Kept");
  GameObject* gone = Engine::Get().CreateObject("Gone");
  kept->SetActive(false);
  Engine::Get().BeginBatch();
  languageSetup* setup = Create();
  // Two entries are given but three are looked at, so entry 2 is reported as missing along with
  // the destroyed entry 0, and entry 1 is still switched on.
  setup->DisableThings = {gone, kept};
  Engine::Get().EndBatch();
  Engine::Get().Frame(0.1f);
  Engine::Get().Destroy(gone);  // destroyed before the call is due

  LogCapture log;
  for (int i = 0; i < 25; ++i) Engine::Get().Frame(0.1f);
  EXPECT_TRUE(kept->activeSelf());
  EXPECT_TRUE(log.Has(Log::Level::Warning, "entry 0 is missing"));
  EXPECT_TRUE(log.Has(Log::Level::Warning, "entry 2 is missing"));
}

TEST_F(LanguageTest, TheEventCallsTheHandlersSubscribedWhenRaised) {
  LanguageSetupEvent& event = languageSetup::languageSetupEvent;
  std::vector<std::string> calls;
  // Declared before its handler, which captures it by reference and needs the token that Subscribe
  // has yet to return.
  LanguageSetupEvent::Token selfRemoving = 0;
  const auto a = event.Subscribe([&] { calls.push_back("a"); });
  selfRemoving = event.Subscribe([&] {
    calls.push_back("once");
    event.Unsubscribe(selfRemoving);
  });
  event.Subscribe([&] { calls.push_back("c"); });
  // An empty handler is refused with token 0 and does not count as a subscriber.
  EXPECT_EQ(event.Subscribe(nullptr), 0u);

  event.Raise();
  event.Unsubscribe(a);
  event.Raise();
  // The first raise calls a, once and c: removing itself during the raise does not make the event
  // skip c. By the second raise just c is left.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "once", "c", "c"}));
  EXPECT_EQ(event.SubscriberCount(), 1u);
}

}  // namespace
