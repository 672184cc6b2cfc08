/*
 * Works out XP, stars and coins from plain numbers, keeping no state of its own; the run's star
 * progress is passed in and updated in place.
 */
#include "level/LevelScoring.h"

#include <algorithm>

namespace level_scoring {

std::int32_t DeductXP(std::int32_t xp, std::int32_t amount) { return std::max(0, xp - amount); }

bool DrivingTickPays(float elapsed, float interval, float speed, std::int32_t limit) {
  // Both speed bounds matter: with a limit of 60, a speed of 60 pays, while 10 and 60.5 do not.
  if (elapsed < interval) return false;
  return speed <= static_cast<float>(limit) && speed > kWalkingPace;
}

std::int32_t StarsForXP(std::int32_t xp, const StarThresholds& thresholds) {
  // Tested from the top down, so the thresholds must rise from one to three.
  if (xp >= thresholds.three) return 3;
  if (xp >= thresholds.two) return 2;
  if (xp >= thresholds.one) return 1;
  return 0;
}

bool UpdateStars(StarProgress& progress, std::int32_t xp, const StarThresholds& thresholds) {
  // A previous count of three blocks any further update, which is what freezes the stars.
  if (progress.previous > 2) return false;
  const std::int32_t stars = StarsForXP(xp, thresholds);
  progress.previous = stars;
  if (stars == progress.unlocked) return false;
  progress.unlocked = stars;
  return true;
}

std::int32_t CoinsForStars(std::int32_t stars, const CoinRewards& rewards) {
  switch (stars) {
    case 3: return rewards.three;
    case 2: return rewards.two;
    case 1: return rewards.one;
    default: return 0;
  }
}

LevelResultFigures ResultFigures(std::int32_t xp, std::int32_t stars, std::int32_t coins) {
  return {std::to_string(xp), std::to_string(coins), {StarLit(stars, 1), StarLit(stars, 2), StarLit(stars, 3)}};
}

}  // namespace level_scoring
