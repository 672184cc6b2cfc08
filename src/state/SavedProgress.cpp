#include "state/SavedProgress.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "state/GlobalVariables.h"

std::string SavedProgress::LevelStarsKey(int level) {
  return GlobalVariables::sStarsGainedInEachLevel + std::to_string(level);
}

std::int32_t SavedProgress::LevelStars(int level) { return PlayerPrefs::GetInt(LevelStarsKey(level)); }

std::int32_t SavedProgress::RecordLevelResult(int level, int stars) {
  const std::string key = LevelStarsKey(level);
  std::int32_t best = PlayerPrefs::GetInt(key);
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
  // Records are trusted as stored; a damaged store must not wrap the total round to a negative.
  const auto total = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, total);
  return total;
}

std::int32_t SavedProgress::TotalStars() { return PlayerPrefs::GetInt(GlobalVariables::sTotalStarsGained); }

std::int32_t SavedProgress::AdvanceLevelPointer(int completedLevel) {
  const std::int64_t next = static_cast<std::int64_t>(completedLevel) + 1;
  GlobalVariables::iNextLevelToUnlock =
      static_cast<std::int32_t>(std::min<std::int64_t>(next, GlobalVariables::iTotalLevels));
  PlayerPrefs::SetInt(kTotalLevelsToUnlock, GlobalVariables::iNextLevelToUnlock);
  return GlobalVariables::iNextLevelToUnlock;
}

std::int32_t SavedProgress::LevelPointer(std::int32_t fallback) {
  return PlayerPrefs::GetInt(kTotalLevelsToUnlock, fallback);
}

std::int32_t SavedProgress::EnsureUnlockedLevelsCount() {
  if (!PlayerPrefs::HasKey(GlobalVariables::sTotalUnlockedLevels)) {
    PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, 1);
  }
  return PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels);
}

std::int32_t SavedProgress::RaiseUnlockedLevelsCount(int count) {
  const std::int32_t stored = PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels);
  if (count <= stored) return stored;
  PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, count);
  return count;
}

std::string SavedProgress::UnlockedTrainString() {
  if (!PlayerPrefs::HasKey(GlobalVariables::sTrainsUnlockedString)) {
    PlayerPrefs::SetString(GlobalVariables::sTrainsUnlockedString, kDefaultTrainString);
  }
  return PlayerPrefs::GetString(GlobalVariables::sTrainsUnlockedString);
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

std::int32_t SavedProgress::UnlockedTrainCount() { return PlayerPrefs::GetInt(GlobalVariables::sTotalTrainsUnlocked); }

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

std::int32_t SavedProgress::Coins() { return PlayerPrefs::GetInt(GlobalVariables::sTotalCoinsAvaliable); }

std::int32_t SavedProgress::AddCoins(std::int32_t amount) {
  const std::int64_t sum = static_cast<std::int64_t>(Coins()) + amount;
  const auto balance = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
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

bool SavedProgress::IsSoundMuted() { return PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == 1; }

std::int32_t SavedProgress::ToggleSound() {
  const std::int32_t next = IsSoundMuted() ? 0 : 1;
  PlayerPrefs::SetInt(GlobalVariables::sSoundsString, next);
  return next;
}

void SavedProgress::ChooseToRate() { PlayerPrefs::SetInt(GlobalVariables::_sRatingString, 1); }

void SavedProgress::DeclineToRate() { PlayerPrefs::SetInt(GlobalVariables::_sRatingCancel, 1); }

bool SavedProgress::IsGameplayRatePopUpSuppressed() {
  return PlayerPrefs::GetInt(GlobalVariables::_sRatingString) == 1 ||
         PlayerPrefs::GetInt(GlobalVariables::_sRatingCancel) == 1;
}

bool SavedProgress::IsLevelSelectionRatePopUpSuppressed() {
  return PlayerPrefs::GetInt(GlobalVariables::_sRatingString) == 1;
}
