// The same run gives the same world, bit for bit.
#include "PhysicsFixture.h"

namespace {

// 10,000 steps: the train drives, brakes and drives again, the switch is thrown under way, a crate
// is knocked off the line; then the world's hash.
std::uint64_t RunHash(float torque) {
  Engine::Get().Reset();
  FixtureTrack track = BuildFixtureTrack();
  GameObject* crate = Engine::Get().CreateObject("Crate");
  crate->transform().SetPosition({0.0f, 1.0f, 150.0f});
  crate->AddComponent<BoxCollider>(glm::vec3(1.0f));
  crate->AddComponent<Rigidbody>();
  TrainBuilder* train = TrainBuilder::Create(DefaultTrainTemplate(1), {0.0f, 0.0f, 20.0f});
  for (int step = 0; step < 10000; ++step) {
    if (step == 400) track.ThrowSwitch(true);
    const bool braking = step > 1500 && step < 2500;
    for (Rigidbody* w : train->wheels(0)) {
      w->drag = braking ? 3.0f : 0.0f;
      if (!braking && glm::length(w->velocity()) < 25.0f) w->AddRelativeTorque({torque, 0.0f, 0.0f});
    }
    Engine::Get().Frame(0.02f);
  }
  return Physics::StateHash();
}

}  // namespace

class DeterminismTest : public PhysicsTest {};

TEST_F(DeterminismTest, TenThousandStepsHashTheSameTwice) {
  const std::uint64_t first = RunHash(40.0f);
  EXPECT_EQ(RunHash(40.0f), first);
  EXPECT_NE(RunHash(39.0f), first) << "the hash sees the difference a torque makes";
}
