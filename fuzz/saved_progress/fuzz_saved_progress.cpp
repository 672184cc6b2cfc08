// The saved-progress rules over a store holding whatever a damaged or edited file could hold: the
// input first fills an in-memory store (any progress key, as an integer or a string of any bytes),
// then runs a sequence of the rules with fuzzed arguments, checking after each the promise that
// SavedProgress makes about what it wrote.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "state/GlobalVariables.h"
#include "state/SavedProgress.h"
#include "support/FuzzSupport.h"

namespace {

// Level keys run from 0 to one past the last level, so the store can also hold star records that
// no real level owns and that SumOfRecords must leave out.
std::vector<std::string> ProgressKeys() {
  std::vector<std::string> keys = {
      GlobalVariables::sSoundsString,     GlobalVariables::sTotalUnlockedLevels, SavedProgress::kTotalLevelsToUnlock,
      GlobalVariables::sTotalTrainsUnlocked, GlobalVariables::sTrainsUnlockedString, GlobalVariables::sTotalCoinsAvaliable,
      GlobalVariables::sTotalStarsGained, GlobalVariables::_sRatingString,     GlobalVariables::_sRatingCancel,
      SavedProgress::kSelectedLanguage,   SavedProgress::kTrainHintShown};
  for (int level = 0; level <= GlobalVariables::iTotalLevels + 1; ++level) keys.push_back(SavedProgress::LevelStarsKey(level));
  return keys;
}

// Callers add in 64 bits and narrow only here: 2147483647 + 1 comes back as 2147483647 instead of
// wrapping negative.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Works the expected total out from the single records, independently of the stored one. Clamping
// once at the end matters: 2147483647, 1 and -1 sum to 2147483647, while clamping at each step
// would end at 2147483646.
std::int32_t SumOfRecords() {
  std::int64_t sum = 0;
  for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level) sum += SavedProgress::LevelStars(level);
  return Saturate(sum);
}

// One bit chooses between any int at all and a narrow range that reaches just past both ends, so
// real levels and their borders come up often while extreme values stay possible.
int Level(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange(-1, GlobalVariables::iTotalLevels + 2);
}

// Each case reads the state it needs, applies one rule and compares the result with an expectation
// computed here. The range drawn must match the case labels, so a new case needs a higher upper
// bound. If the input runs out midway, the provider returns the lowest value of each range and the
// rule still completes.
void RunOneRule(FuzzedDataProvider& in) {
  const int trains = GlobalVariables::iTotalTrainsAvalaiable;
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: {  // a level result
      const int level = Level(in);
      const int stars = in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange(-1, 4);
      const std::int32_t before = SavedProgress::LevelStars(level);
      const std::int32_t best = SavedProgress::RecordLevelResult(level, stars);
      FUZZ_CHECK(best == SavedProgress::LevelStars(level));
      // A result can only improve a record: with 2 stored, 4 stars are clamped to 3 and give 3,
      // while -1 is clamped to 0 and leaves 2.
      FUZZ_CHECK(best == std::max(before, std::clamp(stars, 0, 3)));
      // Recording must refresh the stored total by itself, also when the level lies outside the
      // real ones.
      FUZZ_CHECK(SavedProgress::TotalStars() == SumOfRecords());
      break;
    }
    case 1:
      FUZZ_CHECK(SavedProgress::RecomputeTotalStars() == SumOfRecords());
      FUZZ_CHECK(SavedProgress::TotalStars() == SumOfRecords());
      break;
    case 2: {
      const int level = Level(in);
      const std::int32_t next = SavedProgress::AdvanceLevelPointer(level);
      // Widened before adding, since the largest int plus 1 would overflow. Level -1 gives 0, and
      // anything from the last level upwards gives the last level.
      FUZZ_CHECK(next == std::clamp<std::int64_t>(std::int64_t{level} + 1, 0, GlobalVariables::iTotalLevels));
      // The odd default can never equal next, which is at least 0, so a pointer that was not
      // stored shows up here.
      FUZZ_CHECK(SavedProgress::LevelPointer(-12345) == next);
      FUZZ_CHECK(GlobalVariables::iNextLevelToUnlock == next);
      break;
    }
    case 3: {
      const std::int32_t before = SavedProgress::EnsureUnlockedLevelsCount();
      FUZZ_CHECK(PlayerPrefs::HasKey(GlobalVariables::sTotalUnlockedLevels));
      const int count = Level(in);
      const std::int32_t after = SavedProgress::RaiseUnlockedLevelsCount(count);
      // The count has no upper limit here: 5 raised to 3 stays 5, but a count beyond the last
      // level is kept as given.
      FUZZ_CHECK(after >= before && after == std::max(before, count));
      break;
    }
    case 4: {  // unlocking a train
      const int train = in.ConsumeIntegralInRange(-1, trains + 2);
      const std::string old = SavedProgress::UnlockedTrainString();
      const std::int32_t oldCount = SavedProgress::UnlockedTrainCount();
      if (SavedProgress::UnlockTrain(train)) {
        const std::string now = SavedProgress::UnlockedTrainString();
        // The old string may have had any length, yet after a successful unlock it holds exactly
        // one character per train.
        FUZZ_CHECK(now.size() == static_cast<std::size_t>(trains));
        for (std::size_t i = 0; i < now.size(); ++i) {
          // Trains count from 1 and characters from 0, so train 3 owns index 2. Positions the old
          // string did not reach are not compared.
          if (i == static_cast<std::size_t>(train - 1)) {
            FUZZ_CHECK(now[i] == '1');
          } else if (i < old.size()) {
            FUZZ_CHECK(now[i] == old[i]);  // only its own character changes
          }
        }
        FUZZ_CHECK(SavedProgress::IsTrainUnlocked(train));
        // A damaged count may already be the largest int, so the sum is made in 64 bits and then
        // capped at the number of trains.
        FUZZ_CHECK(SavedProgress::UnlockedTrainCount() == std::min<std::int64_t>(std::int64_t{oldCount} + 1, trains));
      } else {
        FUZZ_CHECK(SavedProgress::UnlockedTrainString() == old);
        FUZZ_CHECK(SavedProgress::UnlockedTrainCount() == oldCount);
      }
      break;
    }
    case 5:
      if (SavedProgress::SyncAllTrainsUnlocked()) {
        FUZZ_CHECK(SavedProgress::UnlockedTrainString() == std::string(static_cast<std::size_t>(trains), '1'));
        FUZZ_CHECK(SavedProgress::UnlockedTrainCount() == trains);
        for (int t = 1; t <= trains; ++t) FUZZ_CHECK(SavedProgress::IsTrainUnlocked(t));
      }
      break;
    case 6: {
      const std::int32_t before = SavedProgress::Coins();
      const std::int32_t amount = in.ConsumeIntegral<std::int32_t>();
      // The balance never goes below 0 nor past the largest int.
      const std::int32_t expected = std::max<std::int32_t>(0, Saturate(std::int64_t{before} + amount));
      // With 100 coins, an amount of -150 sums to -50 and the expected balance becomes 0.
      FUZZ_CHECK(SavedProgress::AddCoins(amount) == expected);
      FUZZ_CHECK(SavedProgress::Coins() == expected);
      break;
    }
    case 7: {
      const std::int32_t before = SavedProgress::Coins();
      const std::int32_t price = in.ConsumeBool() ? in.ConsumeIntegral<std::int32_t>() : in.ConsumeIntegralInRange(0, 200000);
      if (SavedProgress::SpendCoins(price)) {
        // These two bounds also keep the subtraction below from overflowing. A price equal to the
        // balance is allowed and leaves 0.
        FUZZ_CHECK(price >= 0 && before >= price);
        FUZZ_CHECK(SavedProgress::Coins() == before - price);
      } else {
        FUZZ_CHECK(SavedProgress::Coins() == before);
      }
      break;
    }
    case 8: {
      const bool muted = SavedProgress::IsSoundMuted();
      const std::int32_t stored = SavedProgress::ToggleSound();
      // The stored value is 1 for muted, so toggling from muted must return 0.
      FUZZ_CHECK(stored == (muted ? 0 : 1));
      FUZZ_CHECK(SavedProgress::IsSoundMuted() == !muted);
      break;
    }
    case 9:
      if (in.ConsumeBool()) {
        SavedProgress::ChooseToRate();
        FUZZ_CHECK(SavedProgress::IsLevelSelectionRatePopUpSuppressed());
      } else {
        SavedProgress::DeclineToRate();
      }
      // Either answer silences the gameplay pop-up; the level selection one is checked only after
      // choosing to rate.
      FUZZ_CHECK(SavedProgress::IsGameplayRatePopUpSuppressed());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> keys = [] {
    fuzzsupport::QuietLog();
    PlayerPrefs::Open("");  // in memory: the rules, not the file, are under test here
    return ProgressKeys();
  }();
  // The store outlives a single run, so it is emptied first; otherwise a failure could depend on
  // values left by earlier inputs.
  PlayerPrefs::DeleteAll();
  FuzzedDataProvider in(data, size);

  // The stored values.
  const int stored = in.ConsumeIntegralInRange(0, 24);
  for (int i = 0; i < stored && in.remaining_bytes() > 0; ++i) {
    const std::string& key = keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
    // The kind is drawn without regard to the key, so a count may hold text and the train string a
    // number.
    if (in.ConsumeBool()) {
      PlayerPrefs::SetInt(key, in.ConsumeIntegral<std::int32_t>());
    } else {
      PlayerPrefs::SetString(key, in.ConsumeRandomLengthString(40));
    }
  }
  // The rules, in the order the input asks for.
  for (int step = 0; step < 32 && in.remaining_bytes() > 0; ++step) RunOneRule(in);
  return 0;
}
