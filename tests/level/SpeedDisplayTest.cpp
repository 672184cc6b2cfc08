// The engine-sound bands of the speed display on their own, from the flags the brake leaves behind
// as well as from a standstill (the controller's tests play whole runs through the sound).
#include <gtest/gtest.h>

#include "level/SpeedDisplay.h"

namespace {

struct Flags {
  bool slow, speed, crowd;
};

TEST(SpeedDisplay, EngineSoundChangesOnlyWhenTheSpeedEntersAnotherBand) {
  using E = SpeedDisplay::EngineSound;
  struct Case {
    const char* what;
    Flags before;
    float speed;
    E sound;
    Flags after;
  };
  const Case cases[] = {
      {"standing at the start", {false, false, false}, 0.0f, E::Keep, {false, false, false}},
      {"moving off", {false, false, false}, 1.0f, E::Slow, {true, false, true}},
      {"top of the slow band", {false, false, false}, 49.0f, E::Slow, {true, false, true}},
      {"still slow", {true, false, true}, 30.0f, E::Keep, {true, false, true}},
      {"fast from 50", {true, false, true}, 50.0f, E::Fast, {false, true, true}},
      {"still fast", {false, true, true}, 80.0f, E::Keep, {false, true, true}},
      {"halted after moving", {false, true, true}, 0.0f, E::Idle, {false, false, false}},
      // The brake leaves the fast flag set: the fast sound waits until the slow one has played,
      // and a standstill after braking plays the idle sound.
      {"fast after braking", {false, true, true}, 60.0f, E::Keep, {false, true, true}},
      {"slow after braking", {false, true, true}, 20.0f, E::Slow, {true, false, true}},
  };
  for (const Case& c : cases) {
    Flags f = c.before;
    EXPECT_EQ(SpeedDisplay::NextEngineSound(c.speed, {f.slow, f.speed, f.crowd}), c.sound) << c.what;
    EXPECT_EQ(f.slow, c.after.slow) << c.what;
    EXPECT_EQ(f.speed, c.after.speed) << c.what;
    EXPECT_EQ(f.crowd, c.after.crowd) << c.what;
  }
}

}  // namespace
