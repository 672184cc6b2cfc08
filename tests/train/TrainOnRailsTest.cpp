// A locomotive and a car on the fixture track: speed, the curve, the switch, drag, the crash.
#include <cmath>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/RailGuide.h"
#include "train/TrainBuilder.h"

namespace {

glm::vec3 Heading(float degrees) {
  const float h = glm::radians(degrees);
  return {std::sin(h), 0.0f, std::cos(h)};
}

// A train standing (or already rolling at `speed`) with vehicle 0 at `position`, facing `heading`.
TrainBuilder* PlaceTrain(const glm::vec3& position, float heading, float speed = 0.0f) {
  TrainBuilder* train = TrainBuilder::Create(DefaultTrainTemplate(1), position,
                                             glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
  const glm::vec3 v = Heading(heading) * speed;
  const VehicleTemplate& t = train->trainTemplate.vehicles[0];
  for (const auto& vehicle : train->vehicles()) {
    vehicle.rigidbody->SetVelocity(v);
    for (Rigidbody* w : vehicle.wheels) {
      w->SetVelocity(v);
      w->SetAngularVelocity(w->rotation() * glm::vec3(speed / t.wheelRadius, 0.0f, 0.0f));
    }
  }
  return train;
}

// Drives the locomotive's wheelsets towards `target` m/s: full torque below it, none above.
void Drive(TrainBuilder* train, float target, float torque = 45.0f) {
  if (glm::length(train->wheels(0)[0]->velocity()) >= target) return;
  for (Rigidbody* w : train->wheels(0)) w->AddRelativeTorque({torque, 0.0f, 0.0f});
}

float Speed(TrainBuilder* train) { return glm::length(train->wheels(0)[0]->velocity()); }

// The points the guides hold, in world space.
std::vector<glm::vec3> Anchors(TrainBuilder* train) {
  std::vector<glm::vec3> out;
  for (const auto& v : train->vehicles())
    for (const glm::vec3& a : v.guide->anchors) out.push_back(v.body->transform().TransformPoint(a));
  return out;
}

}  // namespace

class TrainOnRailsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    track = BuildFixtureTrack();
  }
  FixtureTrack track;
};

TEST_F(TrainOnRailsTest, TorqueBringsTheTrainToThirtyMetresASecond) {
  TrainBuilder* train = PlaceTrain({0.0f, 0.0f, 20.0f}, 0.0f);
  int steps = 0;
  while (Speed(train) < 30.0f && steps < 1000) {
    Drive(train, 30.0f);
    Steps(1);
    ++steps;
  }
  EXPECT_GE(Speed(train), 30.0f);
  EXPECT_LT(steps, 600) << "0 -> 30 m/s should take about 10 s";
  EXPECT_EQ(TrainSpeedUnits(train->wheels(0)[0]->velocity()), 180);
  // Still on the straight, still on its rails, standing upright.
  EXPECT_LT(train->vehicles()[0].body->transform().Position().z, 200.0f);
  EXPECT_TRUE(train->IsOnRails());
  for (const glm::vec3& a : Anchors(train)) EXPECT_NEAR(a.x, 0.0f, 0.01f);
  for (const auto& v : train->vehicles()) EXPECT_GT(v.body->transform().Up().y, 0.9999f);
}

TEST_F(TrainOnRailsTest, StaysOnTheRailsThroughTheCurveAtThirty) {
  // Rolling at 30 m/s, 40 m before the curve.
  TrainBuilder* train = PlaceTrain({0.0f, 0.0f, 160.0f}, 0.0f, 30.0f);
  const float wheelY = train->trainTemplate.vehicles[0].wheelRadius;
  float worstLateral = 0.0f, worstTilt = 0.0f, worstWheelY = 0.0f;
  int inCurve = 0;
  for (int step = 0; step < 300; ++step) {
    Drive(train, 30.0f);
    Steps(1);
    for (const glm::vec3& a : Anchors(train)) {
      const glm::vec3 rel = a - track.curveCentre;
      const float angle = glm::degrees(std::atan2(rel.z, rel.x));
      if (rel.z < 0.0f || angle < 120.0f || angle > 180.0f) continue;
      ++inCurve;
      worstLateral = std::max(worstLateral, std::abs(glm::length(glm::vec2(rel.x, rel.z)) - 120.0f));
    }
    for (const auto& v : train->vehicles()) {
      worstTilt = std::max(worstTilt, glm::degrees(std::acos(std::min(1.0f, v.body->transform().Up().y))));
      for (Rigidbody* w : v.wheels) worstWheelY = std::max(worstWheelY, std::abs(w->position().y - wheelY));
    }
    ASSERT_TRUE(train->IsOnRails()) << "step " << step;
  }
  EXPECT_GT(inCurve, 4 * 100) << "every anchor spent a good while in the curve";
  EXPECT_LT(worstLateral, 0.05f);
  EXPECT_LT(worstTilt, 2.0f);
  // The curve begins and ends without a transition, so the wheels feel a jolt there, but they
  // never leave the rail tops by more than a hop.
  EXPECT_LT(worstWheelY, 0.05f) << "wheels stay on the rail tops";
  EXPECT_GT(Speed(train), 28.0f);
  // Out of the curve, heading 60 degrees.
  const glm::vec3 forward = train->vehicles()[0].body->transform().Forward();
  EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 60.0f, 1.0f);
}

TEST_F(TrainOnRailsTest, TakesTheRouteWhoseRailsAreOn) {
  struct Case {
    bool thrown;
    float minOffset, maxOffset;  // from the through route, 100 m past the switch (left is negative)
  };
  for (const Case& c : {Case{false, -0.05f, 0.05f}, Case{true, -17.5f, -16.8f}}) {
    Engine::Get().Reset();
    track = BuildFixtureTrack();
    track.ThrowSwitch(c.thrown);
    TrainBuilder* train = PlaceTrain(track.switchPoint - Heading(track.switchHeading) * 40.0f, track.switchHeading, 30.0f);
    float offset = 0.0f;
    for (int step = 0; step < 400; ++step) {
      Drive(train, 30.0f);
      Steps(1);
      const glm::vec3 p = train->vehicles()[0].body->transform().Position();
      if (glm::dot(p - track.switchPoint, Heading(track.switchHeading)) > 100.0f) {
        offset = track.OffsetFromThrough(p);
        break;
      }
      ASSERT_TRUE(train->IsOnRails()) << "thrown " << c.thrown << " step " << step;
    }
    EXPECT_GE(offset, c.minOffset) << "thrown " << c.thrown;
    EXPECT_LE(offset, c.maxOffset) << "thrown " << c.thrown;
    for (const auto& v : train->vehicles()) EXPECT_GT(v.body->transform().Up().y, 0.999f);
  }
}

TEST_F(TrainOnRailsTest, DragStopsTheTrainOrHoldsIt) {
  struct Case {
    float drag, speed;
    int steps;
    float maxFinal;  // m/s after `steps`
  };
  // Drag 0: it coasts; drag 3 on the wheelsets brakes it to a stop; drag 50 holds it at once.
  for (const Case& c : {Case{0.0f, 10.0f, 250, 1e9f}, Case{3.0f, 10.0f, 2500, 0.05f}, Case{50.0f, 5.0f, 50, 0.05f}}) {
    Engine::Get().Reset();
    track = BuildFixtureTrack();
    TrainBuilder* train = PlaceTrain({0.0f, 0.0f, 30.0f}, 0.0f, c.speed);
    for (Rigidbody* w : train->allWheels()) w->drag = c.drag;
    Steps(c.steps);
    if (c.drag == 0.0f) {
      EXPECT_GT(Speed(train), 0.9f * c.speed) << "without drag the train rolls on";
    } else {
      EXPECT_LT(Speed(train), c.maxFinal) << "drag " << c.drag;
      const float z = train->vehicles()[0].body->transform().Position().z;
      Steps(100);
      EXPECT_NEAR(train->vehicles()[0].body->transform().Position().z, z, 0.05f) << "drag " << c.drag;
    }
  }
}

TEST_F(TrainOnRailsTest, FrozenHeightStaysPutThroughTheCurve) {
  TrainBuilder* train = PlaceTrain({0.0f, 0.0f, 180.0f}, 0.0f, 20.0f);
  Steps(1);
  Rigidbody* engine = train->vehicles()[0].rigidbody;
  engine->constraints = RigidbodyConstraints::FreezePositionY;
  Steps(1);
  // The body's centre of mass keeps its height to the bit while the curve turns it.
  const float y = engine->worldCenterOfMass().y;
  for (int i = 0; i < 200; ++i) {
    Drive(train, 20.0f);
    Steps(1);
    ASSERT_EQ(engine->worldCenterOfMass().y, y) << "step " << i;
  }
  EXPECT_TRUE(train->IsOnRails());
}

TEST_F(TrainOnRailsTest, ReleasedTrainLeavesOnTheTangentAndComesToRest) {
  // Rolling at 30 m/s into the curve, then the crash: guides released, constraints cleared.
  TrainBuilder* train = PlaceTrain({0.0f, 0.0f, 190.0f}, 0.0f, 30.0f);
  Steps(60);  // well into the curve
  ASSERT_TRUE(train->IsOnRails());
  train->ReleaseFromRails();
  for (const auto& v : train->vehicles()) v.rigidbody->constraints = RigidbodyConstraints::None;
  EXPECT_FALSE(train->IsOnRails());
  const glm::vec3 start = train->vehicles()[0].body->transform().Position();
  const float startRadius = glm::length(glm::vec2(start.x - track.curveCentre.x, start.z - track.curveCentre.z));
  Steps(100);
  const glm::vec3 p = train->vehicles()[0].body->transform().Position();
  const float radius = glm::length(glm::vec2(p.x - track.curveCentre.x, p.z - track.curveCentre.z));
  EXPECT_GT(radius - startRadius, 5.0f) << "it leaves the curve outwards, along its tangent";
  int restSteps = 0;
  for (int i = 0; i < 1500 && restSteps < 50; ++i) {
    Steps(1);
    float fastest = 0.0f;
    for (const auto& v : train->vehicles()) {
      fastest = std::max(fastest, glm::length(v.rigidbody->velocity()));
      for (Rigidbody* w : v.wheels) fastest = std::max(fastest, glm::length(w->velocity()));
    }
    restSteps = fastest < 0.05f ? restSteps + 1 : 0;
  }
  EXPECT_EQ(restSteps, 50) << "the wreck comes to rest within 30 s";
  for (const auto& v : train->vehicles()) EXPECT_GT(v.body->transform().Position().y, -2.0f) << "on the ground";
}

TEST_F(TrainOnRailsTest, ADeactivatedTrainComesBackJoinedAndOnItsRails) {
  TrainBuilder* train = PlaceTrain({0.0f, 0.0f, 40.0f}, 0.0f);
  Steps(5);
  train->gameObject().SetActive(false);
  Steps(3);
  train->gameObject().SetActive(true);
  for (int i = 0; i < 300; ++i) {
    Drive(train, 15.0f);
    Steps(1);
  }
  EXPECT_GT(Speed(train), 14.0f);
  EXPECT_TRUE(train->IsOnRails());
  for (const auto& v : train->vehicles()) {
    for (std::size_t k = 0; k < v.wheels.size(); ++k) {
      // Each wheelset is still hinged under its axle.
      const glm::vec3 local = v.body->transform().InverseTransformPoint(v.wheels[k]->position());
      EXPECT_NEAR(local.z, train->trainTemplate.vehicles[0].axles[k], 0.02f);
      EXPECT_NEAR(local.y, 0.65f, 0.02f);
    }
  }
  // The car is still coupled: coupler to coupler.
  const float gap = glm::distance(train->vehicles()[0].body->transform().Position(),
                                  train->vehicles()[1].body->transform().Position());
  EXPECT_NEAR(gap, 13.0f, 0.05f);
}

TEST_F(TrainOnRailsTest, ASwitchThrownUnderTheTrainWaitsForItsWheels) {
  // At 10 m/s the locomotive's front axle reaches the switch's second piece, then the switch is
  // thrown: that piece stays solid and followed until the axle has passed it.
  TrainBuilder* train = PlaceTrain(track.switchPoint - Heading(track.switchHeading) * 20.0f, track.switchHeading, 10.0f);
  Collider* second = track.through[1]->GetComponent<Collider>();
  RailGuide* guide = train->vehicles()[0].guide;
  int step = 0;
  while (guide->CurrentPiece(1) != second && step++ < 300) {
    Drive(train, 10.0f);
    Steps(1);
  }
  ASSERT_EQ(guide->CurrentPiece(1), second) << "the front axle (the guide over axle z = +4) is on it";
  track.ThrowSwitch(true);
  Steps(1);
  EXPECT_EQ(guide->CurrentPiece(1), second) << "kept, though switched off";
  float lowestWheel = 1e9f, worstTilt = 0.0f;
  bool reachedBranch = false;
  for (int i = 0; i < 400; ++i) {
    Drive(train, 10.0f);
    Steps(1);
    if (guide->CurrentPiece(1) == second) lowestWheel = std::min(lowestWheel, train->wheels(0)[1]->position().y);
    for (GameObject* b : track.branch) reachedBranch |= guide->CurrentPiece(1) == b->GetComponent<Collider>();
    for (const auto& v : train->vehicles())
      worstTilt = std::max(worstTilt, glm::degrees(std::acos(std::min(1.0f, v.body->transform().Up().y))));
    ASSERT_TRUE(train->IsOnRails()) << "step " << i;
  }
  EXPECT_GT(lowestWheel, 0.6f) << "the switched-off piece carried the wheels while they were on it";
  EXPECT_TRUE(reachedBranch) << "past its end the axle went on along the branch";
  EXPECT_LT(worstTilt, 3.0f);
  // Everything behind the switch point took the branch.
  const glm::vec3 p = train->vehicles()[1].body->transform().Position();
  EXPECT_LT(track.OffsetFromThrough(p), -1.0f);
}
