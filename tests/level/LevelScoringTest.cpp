// The scoring rules as plain figures: stars from XP, the star update's freeze at three, the XP
// floor, the driving tick's speed band, coins by stars and the result popup's figures.
#include <gtest/gtest.h>

#include <vector>

#include "level/LevelScoring.h"

namespace {

using namespace level_scoring;

constexpr StarThresholds kThresholds{1250, 2125, 2500};

TEST(LevelScoring, StarsFromXPAgainstTheThresholds) {
  struct Case {
    std::int32_t xp;
    std::int32_t stars;
  };
  const Case cases[] = {{0, 0}, {1249, 0}, {1250, 1}, {2124, 1}, {2125, 2}, {2130, 2}, {2499, 2}, {2500, 3}, {9000, 3}};
  for (const Case& c : cases) EXPECT_EQ(StarsForXP(c.xp, kThresholds), c.stars) << c.xp;
  // A level whose first threshold is 0 gives a star from the start.
  EXPECT_EQ(StarsForXP(0, {0, 100, 200}), 1);
}

TEST(LevelScoring, StarUpdateFollowsTheXPBelowThreeAndFreezesAtThree) {
  // XP of a run, one update after each change, and the stars earned after it.
  struct Step {
    std::int32_t xp;
    std::int32_t unlocked;
    bool changed;
  };
  const std::vector<Step> run = {
      {5, 0, false},      // nothing yet
      {1250, 1, true},    // first star
      {2130, 2, true},    // second
      {2030, 1, true},    // a red signal takes the second away again
      {2030, 1, false},   // no change, nothing to redraw
      {2500, 3, true},    // three stars
      {2400, 3, false},   // and they stay, whatever happens to the XP
      {0, 3, false},
  };
  StarProgress progress;
  for (const Step& s : run) {
    EXPECT_EQ(UpdateStars(progress, s.xp, kThresholds), s.changed) << s.xp;
    EXPECT_EQ(progress.unlocked, s.unlocked) << s.xp;
  }
  EXPECT_EQ(progress.previous, 3);
}

TEST(LevelScoring, DeductionsStopAtZero) {
  EXPECT_EQ(DeductXP(350, kRedSignalXP), 250);
  EXPECT_EQ(DeductXP(100, kMissedHornXP), 0);
  EXPECT_EQ(DeductXP(40, kMissedHornXP), 0);
  EXPECT_EQ(DeductXP(0, kRedSignalXP), 0);
}

TEST(LevelScoring, DrivingTickPaysWithinTheLimitAboveWalkingPaceOnceItsTimeIsUp) {
  struct Case {
    float elapsed;
    float speed;
    std::int32_t limit;
    bool pays;
  };
  const Case cases[] = {
      {1.0f, 20.0f, 25, true},    // within the band
      {0.99f, 20.0f, 25, false},  // not yet time
      {3.0f, 20.0f, 25, true},    // late: pays on the first frame back in the band
      {1.0f, 25.0f, 25, true},    // at the limit
      {1.0f, 26.0f, 25, false},   // over it
      {1.0f, 10.0f, 25, false},   // walking pace
      {1.0f, 11.0f, 25, true},
      {1.0f, 0.0f, 0, false},     // standing
  };
  for (const Case& c : cases)
    EXPECT_EQ(DrivingTickPays(c.elapsed, 1.0f, c.speed, c.limit), c.pays)
        << c.elapsed << " s at " << c.speed << " under " << c.limit;
}

TEST(LevelScoring, CoinsAndResultFiguresByStars) {
  constexpr CoinRewards rewards{50, 85, 100};
  const std::int32_t coins[] = {0, 50, 85, 100};
  for (std::int32_t stars = 0; stars <= 3; ++stars) {
    EXPECT_EQ(CoinsForStars(stars, rewards), coins[stars]) << stars;
    const LevelResultFigures shown = ResultFigures(2130, stars, coins[stars]);
    EXPECT_EQ(shown.xp, "2130");
    EXPECT_EQ(shown.coins, std::to_string(coins[stars]));
    for (int nth = 1; nth <= 3; ++nth) EXPECT_EQ(shown.stars[nth - 1], nth <= stars) << stars << " stars, star " << nth;
  }
}

}  // namespace
