#include "state/SavedProgress.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "state/GlobalVariables.h"

namespace {

using Int = std::numeric_limits<std::int32_t>;

// An integer progress key, read soundly: a value outside [lo, hi] is clamped into it; a key that
// holds text reads as the number the text spells, or as `absent` when it spells none; a key that
// holds both kinds reads as its integer. Whatever was read is written back in that sound form, so
// the next write of the key starts from it and the old value is never silently lost. An absent key
// reads as `absent` and stays absent.
std::int32_t ReadInt(const std::string& key, std::int32_t absent, std::int32_t lo, std::int32_t hi) {
  PrefsStore& store = PlayerPrefs::Store();
  std::int32_t read = absent;
  switch (store.KindOf(key)) {
    case PrefsStore::Kind::Absent:
      return absent;
    case PrefsStore::Kind::Int:
    case PrefsStore::Kind::Both:
      read = store.GetInt(key, absent);
      break;
    case PrefsStore::Kind::String:
      read = PrefsStore::ParseInt(store.GetString(key)).value_or(absent);
      break;
  }
  const std::int32_t sound = std::clamp(read, lo, hi);
  if (store.KindOf(key) != PrefsStore::Kind::Int || sound != read) {
    Log::Warning("progress: \"{}\" did not hold a sound value; read as {}", key, sound);
    store.SetInt(key, sound);
  }
  return sound;
}

// The unlocked-train string in its sound form: one character per train, each '0' or '1'. A string
// that breaks that is cut or padded with '0' to the number of trains, other characters read as
// '0', and train 1, which every player owns, as '1'.
std::string SoundTrainString(std::string flags) {
  const auto trains = static_cast<std::size_t>(std::max(GlobalVariables::iTotalTrainsAvalaiable, 0));
  const bool sound = flags.size() == trains && flags.find_first_not_of("01") == std::string::npos;
  if (sound) return flags;
  flags.resize(trains, '0');
  for (char& c : flags)
    if (c != '1') c = '0';
  if (!flags.empty()) flags[0] = '1';
  return flags;
}

std::int32_t MaxStarTotal() { return 3 * std::max(GlobalVariables::iTotalLevels, 0); }

}  // namespace

std::string SavedProgress::LevelStarsKey(int level) {
  return GlobalVariables::sStarsGainedInEachLevel + std::to_string(level);
}

std::int32_t SavedProgress::LevelStars(int level) { return ReadInt(LevelStarsKey(level), 0, 0, 3); }

bool SavedProgress::AllOrNothing(const std::function<void()>& writes) { return PlayerPrefs::Transaction(writes); }

std::int32_t SavedProgress::RecordLevelResult(int level, int stars) {
  const std::string key = LevelStarsKey(level);
  std::int32_t best = LevelStars(level);
  // A record is 0..3 stars, as it is read; a figure beyond that is never stored.
  stars = std::clamp(stars, 0, 3);
  if (best < stars) {
    best = stars;
    PlayerPrefs::SetInt(key, best);
  }
  RecomputeTotalStars();
  return best;
}

std::int32_t SavedProgress::RecomputeTotalStars() {
  std::int64_t sum = 0;
  for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level) sum += LevelStars(level);
  // Every record is read as 0..3, so the sum of at most iTotalLevels of them fits.
  const auto total = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, MaxStarTotal()));
  PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, total);
  return total;
}

std::int32_t SavedProgress::TotalStars() { return ReadInt(GlobalVariables::sTotalStarsGained, 0, 0, MaxStarTotal()); }

std::int32_t SavedProgress::AdvanceLevelPointer(int completedLevel) {
  const std::int64_t next = static_cast<std::int64_t>(completedLevel) + 1;
  // Stored as it is read back: 0..iTotalLevels.
  GlobalVariables::iNextLevelToUnlock = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(next, 0, std::max(GlobalVariables::iTotalLevels, 0)));
  PlayerPrefs::SetInt(kTotalLevelsToUnlock, GlobalVariables::iNextLevelToUnlock);
  return GlobalVariables::iNextLevelToUnlock;
}

std::int32_t SavedProgress::LevelPointer(std::int32_t fallback) {
  return ReadInt(kTotalLevelsToUnlock, fallback, 0, std::max(GlobalVariables::iTotalLevels, 0));
}

std::int32_t SavedProgress::EnsureUnlockedLevelsCount() {
  if (!PlayerPrefs::HasKey(GlobalVariables::sTotalUnlockedLevels)) {
    PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, 1);
  }
  return UnlockedLevelsCount();
}

std::int32_t SavedProgress::UnlockedLevelsCount() {
  return ReadInt(GlobalVariables::sTotalUnlockedLevels, 0, 1, std::max(GlobalVariables::iTotalLevels, 1));
}

std::int32_t SavedProgress::RaiseUnlockedLevelsCount(int count) {
  const std::int32_t stored = UnlockedLevelsCount();
  if (count <= stored) return stored;
  PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, count);
  return count;
}

std::string SavedProgress::UnlockedTrainString() {
  if (!PlayerPrefs::HasKey(GlobalVariables::sTrainsUnlockedString)) {
    PlayerPrefs::SetString(GlobalVariables::sTrainsUnlockedString, kDefaultTrainString);
  }
  PrefsStore& store = PlayerPrefs::Store();
  // A key holding an integer has no flags to read: it reads as the fresh installation's string.
  const std::string stored = store.KindOf(GlobalVariables::sTrainsUnlockedString) == PrefsStore::Kind::Int
                                 ? std::string(kDefaultTrainString)
                                 : store.GetString(GlobalVariables::sTrainsUnlockedString);
  const std::string flags = SoundTrainString(stored);
  if (store.KindOf(GlobalVariables::sTrainsUnlockedString) != PrefsStore::Kind::String || flags != stored) {
    Log::Warning("progress: \"{}\" did not hold one '0' or '1' per train; read as {}",
                 GlobalVariables::sTrainsUnlockedString, flags);
    store.SetString(GlobalVariables::sTrainsUnlockedString, flags);
  }
  return flags;
}

bool SavedProgress::IsTrainUnlocked(int trainNumber) {
  const std::string flags = UnlockedTrainString();
  if (trainNumber < 1) return false;
  const auto at = static_cast<std::size_t>(trainNumber - 1);
  return at < flags.size() && flags[at] == '1';
}

bool SavedProgress::UnlockTrain(int trainNumber) {
  const int trains = GlobalVariables::iTotalTrainsAvalaiable;
  if (trainNumber < 1 || trainNumber > trains) {
    Log::Error("UnlockTrain: there is no train {}", trainNumber);
    return false;
  }
  const std::string old = UnlockedTrainString();
  const auto at = static_cast<std::size_t>(trainNumber - 1);
  if (at < old.size() && old[at] == '1') return false;

  // Rebuilt at the full length, so a string damaged to another length is repaired rather than
  // letting the train's character fall outside it.
  std::string flags(static_cast<std::size_t>(trains), '0');
  for (std::size_t i = 0; i < flags.size() && i < old.size(); ++i) flags[i] = old[i];
  flags[at] = '1';

  PlayerPrefs::SetInt(GlobalVariables::sTotalTrainsUnlocked, std::min(UnlockedTrainCount() + 1, trains));
  PlayerPrefs::SetString(GlobalVariables::sTrainsUnlockedString, flags);
  return true;
}

std::int32_t SavedProgress::UnlockedTrainCount() {
  return ReadInt(GlobalVariables::sTotalTrainsUnlocked, 0, 0, std::max(GlobalVariables::iTotalTrainsAvalaiable, 0));
}

bool SavedProgress::SyncAllTrainsUnlocked() {
  const int trains = GlobalVariables::iTotalTrainsAvalaiable;
  const std::string allOnes(static_cast<std::size_t>(trains), '1');
  if (UnlockedTrainString() == allOnes) PlayerPrefs::SetInt(GlobalVariables::sTotalTrainsUnlocked, trains);
  if (UnlockedTrainCount() == trains) {
    PlayerPrefs::SetString(GlobalVariables::sTrainsUnlockedString, allOnes);
    return true;
  }
  return false;
}

// A balance is never below zero (spending is refused below the price).
std::int32_t SavedProgress::Coins() { return ReadInt(GlobalVariables::sTotalCoinsAvaliable, 0, 0, Int::max()); }

std::int32_t SavedProgress::AddCoins(std::int32_t amount) {
  const std::int64_t sum = static_cast<std::int64_t>(Coins()) + amount;
  const auto balance = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, Int::max()));
  PlayerPrefs::SetInt(GlobalVariables::sTotalCoinsAvaliable, balance);
  return balance;
}

bool SavedProgress::SpendCoins(std::int32_t price) {
  if (price < 0) {
    Log::Error("SpendCoins: refused a negative price {}", price);
    return false;
  }
  const std::int32_t balance = Coins();
  if (balance < price) return false;
  PlayerPrefs::SetInt(GlobalVariables::sTotalCoinsAvaliable, balance - price);
  return true;
}

void SavedProgress::SetCoins(std::int32_t balance) { PlayerPrefs::SetInt(GlobalVariables::sTotalCoinsAvaliable, balance); }

bool SavedProgress::IsSoundMuted() { return ReadInt(GlobalVariables::sSoundsString, 0, Int::min(), Int::max()) == 1; }

std::int32_t SavedProgress::ToggleSound() {
  const std::int32_t next = IsSoundMuted() ? 0 : 1;
  PlayerPrefs::SetInt(GlobalVariables::sSoundsString, next);
  return next;
}

void SavedProgress::ChooseToRate() { PlayerPrefs::SetInt(GlobalVariables::_sRatingString, 1); }

void SavedProgress::DeclineToRate() { PlayerPrefs::SetInt(GlobalVariables::_sRatingCancel, 1); }

bool SavedProgress::IsGameplayRatePopUpSuppressed() {
  return IsLevelSelectionRatePopUpSuppressed() ||
         ReadInt(GlobalVariables::_sRatingCancel, 0, Int::min(), Int::max()) == 1;
}

bool SavedProgress::IsLevelSelectionRatePopUpSuppressed() {
  return ReadInt(GlobalVariables::_sRatingString, 0, Int::min(), Int::max()) == 1;
}
