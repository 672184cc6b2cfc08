// The autopilot's speed plan: the game's speed units, cruise speeds under limits, braking curves
// and the pedal chosen.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot/SpeedPlan.h"

using namespace autopilot;

TEST(SpeedPlanTest, SpeedUnitsAreTheTrainsReading) {
  struct Case {
    float velocity;
    int units;
  } cases[] = {{0.0f, 0}, {2.2f, 0}, {std::sqrt(9.99f), 1}, {15.82f, 50}, {std::sqrt(24.9f), 4}, {5.0f, 5}};
  for (const Case& c : cases) EXPECT_EQ(SpeedUnits(c.velocity), c.units) << c.velocity;
  for (int units : {1, 7, 25, 60}) {
    EXPECT_EQ(SpeedUnits(VelocityForUnits(units) + 1e-3f), units);
    EXPECT_EQ(SpeedUnits(VelocityForUnits(units) - 1e-3f), units - 1);
  }
  EXPECT_EQ(VelocityForUnits(0), 0.0f);
  EXPECT_EQ(VelocityForUnits(-3), 0.0f);
}

TEST(SpeedPlanTest, CruiseReadsOneUnitUnderTheLimit) {
  for (int limit : {2, 10, 25, 30, 50, 100, 180}) EXPECT_EQ(SpeedUnits(CruiseVelocity(limit)), limit - 1) << limit;
  // Limits of 1 or less leave only creeping, which reads as 0.
  EXPECT_EQ(SpeedUnits(CruiseVelocity(1)), 0);
  EXPECT_GT(CruiseVelocity(1), 0.0f);
}

TEST(SpeedPlanTest, BrakingCurvesReachEachCapInTime) {
  // v^2 = v_cap^2 + 2 a d
  EXPECT_FLOAT_EQ(BrakingCurve({50.0f, 0.0f}, 1.0f), 10.0f);
  EXPECT_FLOAT_EQ(BrakingCurve({16.0f, 6.0f}, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(BrakingCurve({-5.0f, 3.0f}, 2.0f), 3.0f) << "at or past the cap its own speed holds";
  EXPECT_FLOAT_EQ(BrakingCurve({100.0f, 3.0f}, -1.0f), 3.0f) << "no deceleration: no headroom";
  EXPECT_FLOAT_EQ(BrakingCurve({100.0f, 0.0f, 0.5f}, 1.0f), 10.0f) << "half the deceleration for this cap";

  // The lowest curve wins, and nothing goes over the ceiling.
  const std::vector<SpeedCap> caps{{200.0f, 10.0f}, {16.0f, 6.0f}, {1000.0f, 0.0f}};
  EXPECT_FLOAT_EQ(AllowedVelocity(caps, 2.0f, 30.0f), 10.0f);
  EXPECT_FLOAT_EQ(AllowedVelocity(caps, 2.0f, 8.0f), 8.0f);
  EXPECT_FLOAT_EQ(AllowedVelocity({}, 2.0f, 12.0f), 12.0f);
}

TEST(SpeedPlanTest, PedalFollowsTheAllowedVelocity) {
  const float top = 60.0f;  // speed units
  struct Case {
    const char* what;
    float velocity, allowed;
    bool braking;
    Pedal pedal;
  } cases[] = {
      {"well over", 12.0f, 10.0f, false, Pedal::Brake},
      {"inside the slack over", 10.2f, 10.0f, false, Pedal::Coast},
      {"braking keeps on down to the slack under", 9.6f, 10.0f, true, Pedal::Brake},
      {"braking ends under the slack", 9.4f, 10.0f, true, Pedal::Power},
      {"under: power", 5.0f, 10.0f, false, Pedal::Power},
      {"stop: brake to a standstill", 0.3f, 0.0f, true, Pedal::Brake},
  };
  for (const Case& c : cases) EXPECT_EQ(Decide(c.velocity, c.velocity, c.allowed, top, c.braking).pedal, c.pedal) << c.what;

  // Near the allowed velocity the accelerator puts the drive's cut-out at the units it reads as;
  // further under, full power.
  const float allowed = VelocityForUnits(30) + 0.1f;
  EXPECT_FLOAT_EQ(Decide(VelocityForUnits(30 - kFullPowerBelow), VelocityForUnits(30 - kFullPowerBelow), allowed, top, false).accelerator, 30.0f / top);
  EXPECT_FLOAT_EQ(Decide(VelocityForUnits(29 - kFullPowerBelow), VelocityForUnits(29 - kFullPowerBelow), allowed, top, false).accelerator, 1.0f);
  // Under one unit any small value creeps; above the top speed it is full.
  EXPECT_FLOAT_EQ(Decide(0.0f, 0.0f, 2.0f, top, false).accelerator, 0.5f / top);
  EXPECT_FLOAT_EQ(Decide(0.0f, 0.0f, 100.0f, top, false).accelerator, 1.0f);
  EXPECT_EQ(Decide(0.0f, 0.0f, 10.0f, 0.0f, false).pedal, Pedal::Coast) << "a train without top speed cannot be driven";
  // A train gaining fast lets go before it gets there, and gets full power only while even its
  // heading is far under.
  EXPECT_EQ(Decide(8.0f, 10.1f, 10.0f, top, false).pedal, Pedal::Coast);
  EXPECT_FLOAT_EQ(Decide(1.0f, VelocityForUnits(30 - kFullPowerBelow), allowed, top, false).accelerator, 30.0f / top);
}
