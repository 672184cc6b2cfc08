#pragma once
// The rules for writing saved progress. Every part of the game that changes progress goes through
// these, so the stored format keeps its invariants:
//   - a level's best-stars record never decreases;
//   - the star total is always recomputed from the level records, never incremented;
//   - the unlocked-train string always has one character per train, and unlocking a train changes
//     only its own character;
//   - the unlocked-train string and count agree after every all-trains check;
//   - the unlocked level count never decreases.
// Absent keys read as their defaults.
//
// A stored value that breaks its key's encoding (a damaged or hand-edited store) is read in a sound
// form and written back in it the first time it is read, so one bad key never costs the rest:
//   - a level's stars are clamped to 0..3, the star total to 0..3 per level, the unlocked level
//     count to 1..iTotalLevels, the level pointer to 0..iTotalLevels, the unlocked-train count to
//     0..iTotalTrainsAvalaiable, and a coin balance to 0 and above (the sound and rating flags
//     take any integer);
//   - an integer key holding text reads as the number the text spells ("5000" as 5000), otherwise
//     as the key's default; one holding both kinds reads as its integer;
//   - the unlocked-train string is cut or padded with '0' to one character per train, any other
//     character reads as '0', and train 1 (owned by everyone) as '1'; an integer there reads as
//     the fresh installation's string.
#include <cstdint>
#include <functional>
#include <string>

class SavedProgress {
 public:
  SavedProgress() = delete;

  // Keys that have no name field in GlobalVariables.
  static constexpr const char* kTotalLevelsToUnlock = "TotalLevelsToUnlock";
  static constexpr const char* kSelectedLanguage = "selectedLanguage";
  static constexpr const char* kTrainHintShown = "trainnshow";
  // The unlocked-train string of a fresh installation: only train 1 owned.
  static constexpr const char* kDefaultTrainString = "10000000000000000000";

  // Runs `writes` (calls of the rules below) as one transaction of the store: the stars, total, coins
  // and pointer of one level result (or a purchase) land together or not at all, whenever the
  // process dies. False when the store refused them; nothing of them is kept then.
  static bool AllOrNothing(const std::function<void()>& writes);

  // --- Stars ---------------------------------------------------------------------------------------
  // "StarsGainedInEachLevel" followed by the level number in decimal ("StarsGainedInEachLevel7").
  static std::string LevelStarsKey(int level);
  // The best stars ever earned on `level` (0 when absent).
  static std::int32_t LevelStars(int level);
  // Stores `stars` as the level's record when it beats the stored one, then recomputes the total.
  // Returns the record after the call.
  static std::int32_t RecordLevelResult(int level, int stars);
  // Sums the records of levels 1..iTotalLevels, stores the sum as the star total and returns it.
  static std::int32_t RecomputeTotalStars();
  // The stored star total (0 when absent).
  static std::int32_t TotalStars();

  // --- Levels --------------------------------------------------------------------------------------
  // At every completed level: iNextLevelToUnlock = completedLevel + 1, at most iTotalLevels, stored
  // under "TotalLevelsToUnlock". Replaying an earlier level moves the pointer back. Returns it.
  static std::int32_t AdvanceLevelPointer(int completedLevel);
  // The stored level pointer, `fallback` when absent.
  static std::int32_t LevelPointer(std::int32_t fallback = 0);
  // The unlocked level count; stores 1 first when it is absent (the first visit to level selection).
  static std::int32_t EnsureUnlockedLevelsCount();
  // The stored unlocked level count (0 when absent).
  static std::int32_t UnlockedLevelsCount();
  // Raises the unlocked level count to `count`; a lower value changes nothing. Returns the count.
  static std::int32_t RaiseUnlockedLevelsCount(int count);

  // --- Trains --------------------------------------------------------------------------------------
  // The unlocked-train string, stored as kDefaultTrainString first when it is absent.
  static std::string UnlockedTrainString();
  // Train t (1-based) is unlocked when character t-1 of the string is '1'.
  static bool IsTrainUnlocked(int trainNumber);
  // Sets train t's character to '1' (every other character copied) and raises the unlocked-train
  // count by one, at most to the number of trains. False, with nothing written, when the train was
  // already unlocked or does not exist.
  static bool UnlockTrain(int trainNumber);
  // The stored number of trains unlocked besides train 1 (0 when absent).
  static std::int32_t UnlockedTrainCount();
  // The all-trains check: a string of all '1' sets the count to the number of trains, then a count
  // equal to the number of trains sets the string to all '1'. True when every train is unlocked.
  static bool SyncAllTrainsUnlocked();

  // --- Coins ---------------------------------------------------------------------------------------
  static std::int32_t Coins();
  // Adds `amount` to the balance (saturating at 0 and the largest balance instead of wrapping
  // round) and returns the new one.
  static std::int32_t AddCoins(std::int32_t amount);
  // Takes `price` from the balance; refused (false, nothing written) when the balance is below it.
  static bool SpendCoins(std::int32_t price);
  // Replaces the balance (the free-cash reward sets it outright).
  static void SetCoins(std::int32_t balance);

  // --- Sound switch --------------------------------------------------------------------------------
  // True when "CheckForSounds" holds 1 (all audio muted); any other value means sound on.
  static bool IsSoundMuted();
  // Stores 0 when the stored value is 1, and 1 otherwise; returns the stored value.
  static std::int32_t ToggleSound();

  // --- Rating --------------------------------------------------------------------------------------
  static void ChooseToRate();   // "DoneWithRating" = 1
  static void DeclineToRate();  // "CanclRatingForCurrentGame" = 1
  // The gameplay rate popup is suppressed when either flag is 1; level selection's only by the first.
  static bool IsGameplayRatePopUpSuppressed();
  static bool IsLevelSelectionRatePopUpSuppressed();
};
