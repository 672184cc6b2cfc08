/*
 * Checks how SavedProgress keeps stars, levels, trains, coins and switches in PlayerPrefs, and how
 * it repairs values that break their encoding. Most tests write a key directly, call
 * SavedProgress, then compare both the returned value and what is stored. The key strings are part
 * of the saved format, so they are spelled out here as they are stored. Later groups run tables of
 * damaged values: the first read must return a usable value, warn and write the repair back, so
 * that later reads find nothing wrong.
 */
#include "state/SavedProgress.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <string>

#include "StateTestSupport.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "state/GlobalVariables.h"

namespace {

using state_test::ProgressTest;

// One character per train, with train n at index n - 1: '1' means owned and '0' locked.
constexpr const char* kAllTrains = "11111111111111111111";

TEST_F(ProgressTest, FreshInstallationReadsAsTheDefaults) {
  EXPECT_FALSE(SavedProgress::IsSoundMuted());
  EXPECT_EQ(SavedProgress::Coins(), 0);
  EXPECT_EQ(SavedProgress::TotalStars(), 0);
  EXPECT_EQ(SavedProgress::LevelPointer(), 0);
  // The count is 0 although train 1 is owned, because it counts purchases and train 1 is not
  // bought.
  EXPECT_EQ(SavedProgress::UnlockedTrainCount(), 0);
  // The reads above must not create the train string as a side effect.
  EXPECT_FALSE(PlayerPrefs::HasKey("UnlockedTrainString"));

  // The train string is created the first time it is needed, with only train 1 owned.
  EXPECT_TRUE(SavedProgress::IsTrainUnlocked(1));
  EXPECT_FALSE(SavedProgress::IsTrainUnlocked(2));
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "10000000000000000000");

  // The first visit to level selection stores an unlocked count of 1, later visits keep it.
  EXPECT_FALSE(PlayerPrefs::HasKey("UnloackedLevelsCount"));
  EXPECT_EQ(SavedProgress::EnsureUnlockedLevelsCount(), 1);
  // 7 differs from the starting value of 1, so the next call shows that an existing count is kept.
  PlayerPrefs::SetInt("UnloackedLevelsCount", 7);
  EXPECT_EQ(SavedProgress::EnsureUnlockedLevelsCount(), 7);
}

TEST_F(ProgressTest, BestStarsNeverDecreaseAndTheTotalIsRecomputed) {
  EXPECT_EQ(SavedProgress::LevelStarsKey(7), "StarsGainedInEachLevel7");
  PlayerPrefs::SetInt("StarsGainedInEachLevel2", 2);
  // A stale total must be replaced by the sum, not added to.
  PlayerPrefs::SetInt("TotalStarsGainedInAllLevels", 40);

  // The call returns the best result for the level, not the latest. The total becomes 2 + 3 = 5
  // and the stale 40 disappears.
  EXPECT_EQ(SavedProgress::RecordLevelResult(7, 3), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("StarsGainedInEachLevel7"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalStarsGainedInAllLevels"), 5);

  // A worse replay leaves the record and the total alone.
  EXPECT_EQ(SavedProgress::RecordLevelResult(7, 1), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("StarsGainedInEachLevel7"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalStarsGainedInAllLevels"), 5);

  // A better one raises it.
  EXPECT_EQ(SavedProgress::RecordLevelResult(2, 3), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalStarsGainedInAllLevels"), 6);
}

TEST_F(ProgressTest, NoStarsStoresNoRecordButStillWritesTheTotal) {
  // A result without stars creates no level key, but the total is recomputed all the same, so its
  // key exists afterwards.
  EXPECT_EQ(SavedProgress::RecordLevelResult(4, 0), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("StarsGainedInEachLevel4"));
  EXPECT_TRUE(PlayerPrefs::HasKey("TotalStarsGainedInAllLevels"));
  EXPECT_EQ(PlayerPrefs::GetInt("TotalStarsGainedInAllLevels"), 0);
}

TEST_F(ProgressTest, TheTotalCountsLevelsOneToFiftyOnly) {
  PlayerPrefs::SetInt("StarsGainedInEachLevel1", 1);
  PlayerPrefs::SetInt("StarsGainedInEachLevel50", 3);
  PlayerPrefs::SetInt("StarsGainedInEachLevel0", 3);
  PlayerPrefs::SetInt("StarsGainedInEachLevel51", 3);
  // 1 + 3 = 4. If levels 0 and 51 were counted, the sum would be 10.
  EXPECT_EQ(SavedProgress::RecomputeTotalStars(), 4);
  EXPECT_EQ(SavedProgress::TotalStars(), 4);
}

TEST_F(ProgressTest, TheLevelPointerFollowsTheLastCompletedLevelCappedAtFifty) {
  // The unlocked count has its own key. It is set here to show that moving the pointer, even
  // backwards, leaves it alone.
  PlayerPrefs::SetInt("UnloackedLevelsCount", 11);
  struct Case {
    int completed;
    int pointer;
  };
  // Completing 10, then replaying 3 moves the pointer back; 50 stays at 50 rather than 51.
  for (const Case c : {Case{10, 11}, Case{3, 4}, Case{49, 50}, Case{50, 50}}) {
    SCOPED_TRACE(c.completed);
    // The new pointer must agree in three places: the returned value, the global variable and the
    // stored key.
    EXPECT_EQ(SavedProgress::AdvanceLevelPointer(c.completed), c.pointer);
    EXPECT_EQ(GlobalVariables::iNextLevelToUnlock, c.pointer);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalLevelsToUnlock"), c.pointer);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount"), 11);
  EXPECT_EQ(SavedProgress::LevelPointer(), 50);
}

TEST_F(ProgressTest, TheUnlockedLevelCountNeverDecreases) {
  PlayerPrefs::SetInt("UnloackedLevelsCount", 8);
  // The larger of the stored and the requested count wins, and that is also what is returned: 8
  // against 4 stays 8, 8 against 11 becomes 11.
  EXPECT_EQ(SavedProgress::RaiseUnlockedLevelsCount(4), 8);
  EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount"), 8);
  EXPECT_EQ(SavedProgress::RaiseUnlockedLevelsCount(11), 11);
  EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount"), 11);
}

TEST_F(ProgressTest, UnlockingATrainChangesOnlyItsOwnCharacter) {
  // Nothing is stored yet, so the call starts from the default string with train 1 owned and sets
  // the fifth character.
  EXPECT_TRUE(SavedProgress::UnlockTrain(5));
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "10001000000000000000");
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 1);
  EXPECT_TRUE(SavedProgress::IsTrainUnlocked(5));
  EXPECT_FALSE(SavedProgress::IsTrainUnlocked(4));

  // Owning it already: nothing changes, the count is not inflated.
  EXPECT_FALSE(SavedProgress::UnlockTrain(5));
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 1);

  // Train 20 is the last character, which checks the upper end of the string.
  EXPECT_TRUE(SavedProgress::UnlockTrain(20));
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "10001000000000000001");
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 2);
}

TEST_F(ProgressTest, TrainsOutsideTheRangeAreRefused) {
  state_test::LogCapture log;
  // 0 and 21 lie just outside the valid 1 to 20. Used unchecked as a position in the string, they
  // would fall outside its twenty characters.
  for (int train : {0, 21, -3}) {
    SCOPED_TRACE(train);
    EXPECT_FALSE(SavedProgress::UnlockTrain(train));
    EXPECT_FALSE(SavedProgress::IsTrainUnlocked(train));
  }
  // The string may come into being during these calls, but only with its default content, and no
  // purchase is counted.
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "10000000000000000000");
  EXPECT_FALSE(PlayerPrefs::HasKey("UnlockedTrainCount"));
  EXPECT_TRUE(log.Has(Log::Level::Error, "no train 21"));
}

TEST_F(ProgressTest, ADamagedTrainStringIsRebuiltAtFullLength) {
  PlayerPrefs::SetString("UnlockedTrainString", "1100");
  // Train 12 lies beyond the four stored characters and must read as locked, not fail.
  EXPECT_FALSE(SavedProgress::IsTrainUnlocked(12));
  EXPECT_TRUE(SavedProgress::UnlockTrain(12));
  // The two existing flags are kept, the rest is filled with zeros up to twenty, and then the
  // twelfth character is set.
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "11000000000100000000");
}

TEST_F(ProgressTest, TheCountIsCappedAtTwenty) {
  // The count is already full while the string still has train 3 locked, so the purchase succeeds
  // but must not raise the count to 21.
  PlayerPrefs::SetInt("UnlockedTrainCount", 20);
  EXPECT_TRUE(SavedProgress::UnlockTrain(3));
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 20);
}

TEST_F(ProgressTest, TheAllTrainsCheckBringsStringAndCountIntoAgreement) {
  // Twenty ones with a count of 19 (train 1 is never bought): the count is repaired.
  PlayerPrefs::SetString("UnlockedTrainString", kAllTrains);
  PlayerPrefs::SetInt("UnlockedTrainCount", 19);
  // True means that all trains are owned. Either side being full is enough, and the other is then
  // brought into line.
  EXPECT_TRUE(SavedProgress::SyncAllTrainsUnlocked());
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 20);

  // A count of 20 with a string that lost characters: the string is repaired.
  PlayerPrefs::SetString("UnlockedTrainString", "11111111110000000000");
  EXPECT_TRUE(SavedProgress::SyncAllTrainsUnlocked());
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), kAllTrains);

  // Neither: nothing is written.
  PlayerPrefs::SetString("UnlockedTrainString", "11100000000000000000");
  PlayerPrefs::SetInt("UnlockedTrainCount", 2);
  EXPECT_FALSE(SavedProgress::SyncAllTrainsUnlocked());
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "11100000000000000000");
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 2);
}

TEST_F(ProgressTest, BuyingTheLastLockedTrainUnlocksThemAll) {
  PlayerPrefs::SetString("UnlockedTrainString", "11111111111111111110");
  // Nineteen trains are owned but only 18 were bought, since train 1 came free.
  PlayerPrefs::SetInt("UnlockedTrainCount", 18);
  EXPECT_TRUE(SavedProgress::UnlockTrain(20));
  // A purchase adds just one to the count, so it ends at 19. Only the following check lifts it to
  // 20.
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 19);
  EXPECT_TRUE(SavedProgress::SyncAllTrainsUnlocked());
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainCount"), 20);
}

TEST_F(ProgressTest, SpendingIsRefusedBelowThePrice) {
  EXPECT_EQ(SavedProgress::AddCoins(4000), 4000);
  EXPECT_EQ(SavedProgress::AddCoins(500), 4500);
  EXPECT_FALSE(SavedProgress::SpendCoins(5000));
  EXPECT_EQ(SavedProgress::Coins(), 4500);
  EXPECT_TRUE(SavedProgress::SpendCoins(4500));  // exactly the price leaves 0
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsAvalaibleInGame"), 0);
  // Taking away a negative price would add 100 coins, so it is refused even though a balance of 0
  // is above -100.
  EXPECT_FALSE(SavedProgress::SpendCoins(-100));
  EXPECT_EQ(SavedProgress::Coins(), 0);

  // The free-cash reward replaces the balance.
  SavedProgress::AddCoins(50000);
  SavedProgress::SetCoins(1000);
  EXPECT_EQ(SavedProgress::Coins(), 1000);
}

TEST_F(ProgressTest, TheBalanceSaturatesInsteadOfWrappingRound) {
  // The balance is 10 below the largest 32-bit value, so adding 500 would overflow. The sum is
  // held at 2147483647.
  SavedProgress::SetCoins(std::numeric_limits<std::int32_t>::max() - 10);
  EXPECT_EQ(SavedProgress::AddCoins(500), std::numeric_limits<std::int32_t>::max());
  EXPECT_GT(SavedProgress::Coins(), 0);
}

// Only a stored 1 means muted. A missing key, 0 or a stray 7 counts as sound on, so the toggle
// stores 1 for each of them.
TEST_F(ProgressTest, TheSoundToggleMutesUnlessMuted) {
  struct Case {
    std::optional<int> stored;
    int after;
  };
  for (const Case& c : {Case{std::nullopt, 1}, Case{0, 1}, Case{1, 0}, Case{7, 1}}) {
    SCOPED_TRACE(c.stored.value_or(-1));
    // The previous case leaves its result in the store, so the case without a value has to delete
    // the key.
    if (c.stored) PlayerPrefs::SetInt("CheckForSounds", *c.stored);
    else PlayerPrefs::DeleteKey("CheckForSounds");
    EXPECT_EQ(SavedProgress::ToggleSound(), c.after);
    EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), c.after);
    EXPECT_EQ(SavedProgress::IsSoundMuted(), c.after == 1);
  }
}

TEST_F(ProgressTest, RatingFlagsSuppressThePopUps) {
  EXPECT_FALSE(SavedProgress::IsGameplayRatePopUpSuppressed());
  EXPECT_FALSE(SavedProgress::IsLevelSelectionRatePopUpSuppressed());

  // Declining silences only the pop-up during play, while choosing to rate silences both. The wipe
  // between the two halves keeps the first flag from affecting the second.
  SavedProgress::DeclineToRate();
  EXPECT_EQ(PlayerPrefs::GetInt("CanclRatingForCurrentGame"), 1);
  EXPECT_TRUE(SavedProgress::IsGameplayRatePopUpSuppressed());
  EXPECT_FALSE(SavedProgress::IsLevelSelectionRatePopUpSuppressed());

  PlayerPrefs::DeleteAll();
  SavedProgress::ChooseToRate();
  EXPECT_EQ(PlayerPrefs::GetInt("DoneWithRating"), 1);
  EXPECT_TRUE(SavedProgress::IsGameplayRatePopUpSuppressed());
  EXPECT_TRUE(SavedProgress::IsLevelSelectionRatePopUpSuppressed());
}

TEST_F(ProgressTest, ProgressSurvivesReopeningTheStore) {
  SavedProgress::RecordLevelResult(3, 2);
  SavedProgress::AdvanceLevelPointer(3);
  SavedProgress::UnlockTrain(2);
  // Closing and reopening the same file makes the checks below depend on what was written to disk,
  // not on values held in memory.
  PlayerPrefs::Close();
  PlayerPrefs::Open((dir_.path() / "prefs.sqlite").string());
  EXPECT_EQ(SavedProgress::LevelStars(3), 2);
  EXPECT_EQ(SavedProgress::TotalStars(), 2);
  EXPECT_EQ(SavedProgress::LevelPointer(), 4);
  EXPECT_TRUE(SavedProgress::IsTrainUnlocked(2));
}

// A key holding a value that breaks its encoding, how the game reads it, and the sound value that
// must be in the store afterwards (written back, so the next change starts from it).
struct DamagedKeyCase {
  const char* name;
  const char* key;
  // Kept as a function, the write runs inside the test body, when the fixture's store is there,
  // and not while the table is being built.
  std::function<void()> store;
  std::function<std::int32_t()> read;
  // The value is both what the read must return and what the key must hold afterwards.
  std::int32_t expected;
};

// Numbers outside a key's range are moved to its nearest limit: 7 stars become 3, a total of 900
// becomes 50 x 3 = 150, and 0 unlocked levels become 1. Text that contains a number is converted,
// with blanks around it ignored, and then limited in the same way. Text without a number reads as
// 0 coins.
const DamagedKeyCase kDamagedKeys[] = {
    {"StarsAboveThree", "StarsGainedInEachLevel4", [] { PlayerPrefs::SetInt("StarsGainedInEachLevel4", 7); },
     [] { return SavedProgress::LevelStars(4); }, 3},
    {"NegativeStars", "StarsGainedInEachLevel4", [] { PlayerPrefs::SetInt("StarsGainedInEachLevel4", -2); },
     [] { return SavedProgress::LevelStars(4); }, 0},
    {"StarsAsText", "StarsGainedInEachLevel4", [] { PlayerPrefs::SetString("StarsGainedInEachLevel4", "2"); },
     [] { return SavedProgress::LevelStars(4); }, 2},
    {"StarTotalBeyondAllLevels", "TotalStarsGainedInAllLevels",
     [] { PlayerPrefs::SetInt("TotalStarsGainedInAllLevels", 900); }, [] { return SavedProgress::TotalStars(); }, 150},
    // The old value, kept as text, is read as that number instead of being replaced by 0.
    {"BalanceAsText", "CoinsAvalaibleInGame", [] { PlayerPrefs::SetString("CoinsAvalaibleInGame", "5000"); },
     [] { return SavedProgress::Coins(); }, 5000},
    {"BalanceAsWords", "CoinsAvalaibleInGame", [] { PlayerPrefs::SetString("CoinsAvalaibleInGame", "lots"); },
     [] { return SavedProgress::Coins(); }, 0},
    {"NegativeBalance", "CoinsAvalaibleInGame", [] { PlayerPrefs::SetInt("CoinsAvalaibleInGame", -40); },
     [] { return SavedProgress::Coins(); }, 0},
    {"BalanceTextBeyond32Bits", "CoinsAvalaibleInGame",
     [] { PlayerPrefs::SetString("CoinsAvalaibleInGame", "1099511627776"); }, [] { return SavedProgress::Coins(); },
     std::numeric_limits<std::int32_t>::max()},
    {"UnlockedLevelsAboveFifty", "UnloackedLevelsCount", [] { PlayerPrefs::SetInt("UnloackedLevelsCount", 99); },
     [] { return SavedProgress::EnsureUnlockedLevelsCount(); }, 50},
    {"UnlockedLevelsZero", "UnloackedLevelsCount", [] { PlayerPrefs::SetInt("UnloackedLevelsCount", 0); },
     [] { return SavedProgress::EnsureUnlockedLevelsCount(); }, 1},
    {"LevelPointerAsText", "TotalLevelsToUnlock", [] { PlayerPrefs::SetString("TotalLevelsToUnlock", " 12 "); },
     [] { return SavedProgress::LevelPointer(); }, 12},
    {"LevelPointerAboveFifty", "TotalLevelsToUnlock", [] { PlayerPrefs::SetInt("TotalLevelsToUnlock", 51); },
     [] { return SavedProgress::LevelPointer(); }, 50},
    {"TrainCountAboveTwenty", "UnlockedTrainCount", [] { PlayerPrefs::SetInt("UnlockedTrainCount", 25); },
     [] { return SavedProgress::UnlockedTrainCount(); }, 20},
    {"SoundSwitchAsText", "CheckForSounds", [] { PlayerPrefs::SetString("CheckForSounds", "1"); },
     [] { return SavedProgress::IsSoundMuted() ? 1 : 0; }, 1},
    {"RatingFlagAsText", "DoneWithRating", [] { PlayerPrefs::SetString("DoneWithRating", "1"); },
     [] { return SavedProgress::IsLevelSelectionRatePopUpSuppressed() ? 1 : 0; }, 1},
};

class DamagedKey : public ProgressTest, public ::testing::WithParamInterface<DamagedKeyCase> {};

TEST_P(DamagedKey, ReadsSoundlyAndIsWrittenBackSound) {
  const DamagedKeyCase& c = GetParam();
  c.store();
  // Capturing starts after the damaged value is stored, so the warning must come from reading it.
  state_test::LogCapture log;
  EXPECT_EQ(c.read(), c.expected);
  EXPECT_EQ(PlayerPrefs::Store().KindOf(c.key), PrefsStore::Kind::Int);
  // The fallback of -1 is not an expected value of any case, so a missing key cannot pass.
  EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.expected);
  EXPECT_TRUE(log.Has(Log::Level::Warning, c.key));
  // Read again, the value is sound and nothing more is said.
  state_test::LogCapture again;
  // The second read is silent only because the first one stored the repaired value. Without that,
  // the warning would return on each read.
  EXPECT_EQ(c.read(), c.expected);
  EXPECT_TRUE(again.At(Log::Level::Warning).empty());
}

// GoogleTest builds test names from this string, so case names must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedKey, ::testing::ValuesIn(kDamagedKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, AnIntegerKeyHoldingBothKindsReadsAsItsInteger) {
  // The store is closed while the test edits its file through a separate SQLite connection.
  PlayerPrefs::Close();
  const std::string path = (dir_.path() / "prefs.sqlite").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA ignore_check_constraints = 1;"
                         "INSERT INTO prefs VALUES ('CoinsAvalaibleInGame', 700, 'seven hundred');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  PlayerPrefs::Open(path);
  // The integer wins over the text: 700 + 500 = 1200, and the words are ignored.
  EXPECT_EQ(SavedProgress::AddCoins(500), 1200);
  EXPECT_EQ(PlayerPrefs::Store().KindOf("CoinsAvalaibleInGame"), PrefsStore::Kind::Int);
}

struct TrainStringCase {
  const char* name;
  std::function<void()> store;
  const char* expected;
};

// Repair keeps as much as it can: a short string is padded with '0', a long one is cut after
// twenty characters, and a character other than '0' or '1' becomes '0'. The stored integer 11 is
// not taken as the text "11", which would have unlocked train 2.
const TrainStringCase kTrainStrings[] = {
    {"TooShort", [] { PlayerPrefs::SetString("UnlockedTrainString", "1101"); }, "11010000000000000000"},
    {"TooLong", [] { PlayerPrefs::SetString("UnlockedTrainString", "1000000000000000000111"); },
     "10000000000000000001"},
    {"OtherCharacters", [] { PlayerPrefs::SetString("UnlockedTrainString", "1x1?000000000000000 "); },
     "10100000000000000000"},
    // Train 1 belongs to every player, whatever a damaged string says.
    {"EmptyString", [] { PlayerPrefs::SetString("UnlockedTrainString", ""); }, "10000000000000000000"},
    {"AnInteger", [] { PlayerPrefs::SetInt("UnlockedTrainString", 11); }, "10000000000000000000"},
};

class DamagedTrainString : public ProgressTest, public ::testing::WithParamInterface<TrainStringCase> {};

TEST_P(DamagedTrainString, IsRepairedToOneFlagPerTrain) {
  GetParam().store();
  state_test::LogCapture log;
  // The returned string and the stored one are compared separately, since a repair that was only
  // returned would have to be repeated on each read.
  EXPECT_EQ(SavedProgress::UnlockedTrainString(), GetParam().expected);
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), GetParam().expected);
  EXPECT_TRUE(log.Has(Log::Level::Warning, "UnlockedTrainString"));
  // Train 1 must be owned after each of these repairs, including the ones that had no usable flags
  // to start from.
  EXPECT_TRUE(SavedProgress::IsTrainUnlocked(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTrainString, ::testing::ValuesIn(kTrainStrings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, SoundValuesAreReadWithoutWritesOrWarnings) {
  // 3 stars and 0 coins are the limits of their ranges, so they must pass as sound and not be
  // treated as damage.
  PlayerPrefs::SetInt("StarsGainedInEachLevel4", 3);
  PlayerPrefs::SetInt("CoinsAvalaibleInGame", 0);
  PlayerPrefs::SetString("UnlockedTrainString", "00000000000000000000");
  state_test::LogCapture log;
  EXPECT_EQ(SavedProgress::LevelStars(4), 3);
  EXPECT_EQ(SavedProgress::Coins(), 0);
  // Twenty flags are sound even with train 1's cleared: only a broken string is repaired.
  EXPECT_EQ(SavedProgress::UnlockedTrainString(), "00000000000000000000");
  EXPECT_TRUE(log.At(Log::Level::Warning).empty());
}

}  // namespace
