#pragma once
// The scoring rules of a level run as plain figures: what each event on the line is worth in XP,
// how XP turns into stars against the level's thresholds, and what the stars pay in coins. No
// engine objects here; the level controller feeds it the train's speed and shows the results.
#include <array>
#include <cstdint>
#include <string>

namespace level_scoring {

// XP of each event on the line.
inline constexpr std::int32_t kDrivingTickXP = 5;   // a tick of driving within the limit
inline constexpr std::int32_t kHornXP = 250;        // horn sounded in a horn zone (once per zone)
inline constexpr std::int32_t kMissedHornXP = 100;  // horn zone left without sounding it
inline constexpr std::int32_t kRedSignalXP = 100;   // red signal passed
// A train crawling at or under this speed earns no driving ticks.
inline constexpr float kWalkingPace = 10.0f;

// The level's XP needed for one, two and three stars.
struct StarThresholds {
  std::int32_t one = 0, two = 0, three = 0;
};

// The level's coins paid for one, two and three stars.
struct CoinRewards {
  std::int32_t one = 0, two = 0, three = 0;
};

// Stars earned so far in the run, and the count the last update found (three freezes them).
struct StarProgress {
  std::int32_t unlocked = 0;
  std::int32_t previous = 0;
};

// What the level-complete popup shows.
struct LevelResultFigures {
  std::string xp;
  std::string coins;
  std::array<bool, 3> stars{};  // which of the three stars are lit
};

// A deduction never takes the XP below zero.
std::int32_t DeductXP(std::int32_t xp, std::int32_t amount);

// Whether a driving tick pays now: its interval has run out and the train runs faster than
// walking pace without exceeding the limit. A tick that does not pay keeps its timer running, so
// the first later moment that meets the condition pays at once.
bool DrivingTickPays(float elapsed, float interval, float speed, std::int32_t limit);

std::int32_t StarsForXP(std::int32_t xp, const StarThresholds& thresholds);

// The star update after an XP change. Returns true when the earned stars changed (so the HUD
// stars need redrawing). Once three stars are reached they stay, whatever the XP does later.
bool UpdateStars(StarProgress& progress, std::int32_t xp, const StarThresholds& thresholds);

// Whether the nth star (1 to 3) is lit for a count of stars.
constexpr bool StarLit(std::int32_t stars, std::int32_t nth) { return stars >= nth; }

std::int32_t CoinsForStars(std::int32_t stars, const CoinRewards& rewards);

LevelResultFigures ResultFigures(std::int32_t xp, std::int32_t stars, std::int32_t coins);

}  // namespace level_scoring
