#pragma once
// The parameters of one level, on the "LevelData" object under the level's root in its gameplay
// scene. The first five fields are authored on the scene object; the six reward and threshold
// fields are derived from them when the component is created, before anything in the scene can
// read them.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class LevelData : public Component {
 public:
  // --- Scene data --------------------------------------------------------------------------------
  std::int32_t mi_Level = 0;        // the level's number, 1-based
  std::int32_t mi_NoOfStops = 0;    // station stops; the level controller counts it down per stop
  std::vector<std::int32_t> mf_TimeInSec;  // seconds for each leg: [0] to the first station, ...
  std::int32_t _iMaximumRewards = 0;             // coins for a 3-star result
  std::int32_t _iMaximumXPToGainForRewards = 0;  // XP needed for 3 stars

  // --- Derived in CalculateRewardsForLevel -------------------------------------------------------
  std::int32_t mi_CoinReward1 = 0;
  std::int32_t mi_CoinReward2 = 0;
  std::int32_t mi_CoinReward3 = 0;
  std::int32_t mi_XPRequired1 = 0;
  std::int32_t mi_XPRequired2 = 0;
  std::int32_t mi_XPRequired3 = 0;

  void Awake() override;

  // 1 star: ceiling(R x 0.5), 2 stars: ceiling(R x 0.85), 3 stars: R, for the coins
  // (R = _iMaximumRewards) and the XP (R = _iMaximumXPToGainForRewards) alike. The products are
  // taken in single precision: 0.85f is a hair above 0.85, and only the float product rounds that
  // hair away (R = 100 needs 85 XP, not 86).
  void CalculateRewardsForLevel();

  // The shares of the maximum, exposed for code that shows the same thresholds elsewhere.
  static std::int32_t HalfShare(std::int32_t maximum);
  static std::int32_t EightyFivePercentShare(std::int32_t maximum);
};
