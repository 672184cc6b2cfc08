/*
 * Registers the component's authored fields and derives its coin rewards and XP thresholds from
 * the two maxima, through one shared rounding helper.
 */
#include "state/LevelData.h"

#include <cmath>

#include "platform/core/Registry.h"

// The six derived fields are not registered, since Awake recomputes them.
FERRO_COMPONENT(LevelData) {
  type.Field("mi_Level", &LevelData::mi_Level)
      .Field("mi_NoOfStops", &LevelData::mi_NoOfStops)
      .Field("mf_TimeInSec", &LevelData::mf_TimeInSec)
      .Field("_iMaximumRewards", &LevelData::_iMaximumRewards)
      .Field("_iMaximumXPToGainForRewards", &LevelData::_iMaximumXPToGainForRewards)
      .Method("CalculateRewardsForLevel", &LevelData::CalculateRewardsForLevel);
}

namespace {

std::int32_t CeilingOfFloatProduct(std::int32_t maximum, float share) {
  // Kept in a float variable so the product is rounded to single precision before the ceiling.
  const float product = static_cast<float>(maximum) * share;
  // Rounds up, so a maximum of 5 gives 3 for the half (2.5) and 5 for 85 percent (4.25); with
  // small maxima, tiers can coincide.
  return static_cast<std::int32_t>(std::ceil(product));
}

}  // namespace

std::int32_t LevelData::HalfShare(std::int32_t maximum) { return CeilingOfFloatProduct(maximum, 0.5f); }

std::int32_t LevelData::EightyFivePercentShare(std::int32_t maximum) {
  return CeilingOfFloatProduct(maximum, 0.85f);
}

void LevelData::Awake() { CalculateRewardsForLevel(); }

// The results are plain copies, so a later change to either maximum needs another call.
void LevelData::CalculateRewardsForLevel() {
  mi_CoinReward1 = HalfShare(_iMaximumRewards);
  mi_CoinReward2 = EightyFivePercentShare(_iMaximumRewards);
  // Copied without the float step, so the top tier is exact at any size.
  mi_CoinReward3 = _iMaximumRewards;
  mi_XPRequired1 = HalfShare(_iMaximumXPToGainForRewards);
  mi_XPRequired2 = EightyFivePercentShare(_iMaximumXPToGainForRewards);
  mi_XPRequired3 = _iMaximumXPToGainForRewards;
}
