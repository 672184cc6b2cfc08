// The same run gives the same world, bit for bit: twice in one process, and in every process and
// build (release or sanitizer), as the hash stored here says.
#include "PhysicsFixture.h"

namespace {

// The hash of RunHash(40) below. Replays and the autopilot's golden runs rest on a run giving the
// same world in every process, which two runs in one process cannot show. A change that moves this
// value (a physics constant, the step order, floating-point operations reordered) changes what
// every recorded run plays back to, so it must update the value in the same commit and say there
// why the world moved; a refactor that moves it has changed behaviour.
constexpr std::uint64_t kStoredHash = 0x5fcbf1b8b311e72full;

// 10,000 steps: the consist drives, brakes and drives again, the switch is thrown under way, a
// crate is knocked off the line; then the world's hash.
std::uint64_t RunHash(float torque) {
  Engine::Get().Reset();
  FixtureTrack track = BuildFixtureTrack();
  GameObject* crate = Engine::Get().CreateObject("Crate");
  crate->transform().SetPosition({0.0f, 1.0f, 150.0f});
  crate->AddComponent<BoxCollider>(glm::vec3(1.0f));
  crate->AddComponent<Rigidbody>();
  const TestConsist consist = BuildConsist({0.0f, 0.0f, 20.0f});
  for (int step = 0; step < 10000; ++step) {
    if (step == 400) track.ThrowSwitch(true);
    const bool braking = step > 1500 && step < 2500;
    for (Rigidbody* w : consist.vehicles[0].wheels) {
      w->drag = braking ? 3.0f : 0.0f;
      if (!braking && glm::length(w->velocity()) < 25.0f) w->AddRelativeTorque({torque, 0.0f, 0.0f});
    }
    Engine::Get().Frame(0.02f);
  }
  return Physics::StateHash();
}

}  // namespace

class DeterminismTest : public PhysicsTest {};

TEST_F(DeterminismTest, TenThousandStepsHashTheSameTwiceAndAsStored) {
  const std::uint64_t first = RunHash(40.0f);
  EXPECT_EQ(first, kStoredHash) << std::hex << "0x" << first << ": the world no longer steps as it did";
  EXPECT_EQ(RunHash(40.0f), first);
  EXPECT_NE(RunHash(39.0f), first) << "the hash sees the difference a torque makes";
}
