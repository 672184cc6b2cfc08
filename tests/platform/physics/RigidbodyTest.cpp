// Rigid bodies with the engine's meaning of forces, drag, limits, constraints, sleep and kinematics.
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

namespace {

// A floating ball (no gravity, no drag) of radius 0.5.
Rigidbody* Ball(const glm::vec3& position, float mass = 2.0f) {
  GameObject* g = Engine::Get().CreateObject("Ball");
  g->transform().SetPosition(position);
  g->AddComponent<SphereCollider>(0.5f);
  RigidbodyDef def;
  def.mass = mass;
  def.useGravity = false;
  def.angularDrag = 0.0f;
  // Set high so that the spin limit does not cut into tests that are not about it.
  def.maxAngularVelocity = 1000.0f;
  return g->AddComponent<Rigidbody>(def);
}

}  // namespace

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ContinuousForceAndTorqueActOverOneStepWhateverTheSubsteps) {
  for (int substeps : {1, 2, 4}) {
    // Clears the previous round's ball, which would otherwise overlap the new one at the origin.
    Engine::Get().Reset();
    Physics::SetSubsteps(substeps);
    Rigidbody* b = Ball({0, 0, 0});
    Steps(1);
    b->AddForce({10.0f, 0.0f, 0.0f});        // 10 N on 2 kg for 0.02 s
    b->AddRelativeTorque({0.4f, 0.0f, 0.0f});  // I = 0.4 m r^2 = 0.2
    Steps(1);
    // 10 N / 2 kg x 0.02 s = 0.1 m/s, and 0.4 / 0.2 x 0.02 = 0.04 rad/s. A force applied in only
    // one of four substeps would give 0.025 m/s, and one applied in full on each would give 0.4.
    EXPECT_NEAR(b->velocity().x, 0.1f, 1e-5f) << substeps << " substeps";
    EXPECT_NEAR(b->angularVelocity().x, 0.04f, 1e-5f) << substeps << " substeps";
    Steps(1);  // and then they are gone
    EXPECT_NEAR(b->velocity().x, 0.1f, 1e-5f) << substeps << " substeps";
  }
  // The substep count is a global setting, so the default is put back for the tests that follow.
  Physics::SetSubsteps(PhysicsWorld::Settings{}.substeps);
}

TEST_F(RigidbodyTest, ImpulsesActAtOnce) {
  Rigidbody* b = Ball({0, 0, 0});
  b->AddForce({0.0f, 0.0f, 3.0f}, ForceMode::Impulse);
  // Read without a step in between: the call itself changes the velocity, here by 3 / 2 kg.
  // VelocityChange below leaves the mass out, so 1 gives 1 m/s and not 0.5.
  EXPECT_NEAR(b->velocity().z, 1.5f, 1e-6f);
  b->AddForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
  EXPECT_NEAR(b->velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, DragScalesVelocityByOneOverOnePlusDragTimesStep) {
  for (float drag : {0.0f, 0.5f, 3.0f, 50.0f}) {
    Engine::Get().Reset();
    Rigidbody* b = Ball({0, 0, 0});
    b->drag = drag;
    b->angularDrag = drag;
    b->SetVelocity({4.0f, 0.0f, 0.0f});
    b->SetAngularVelocity({0.0f, 2.0f, 0.0f});
    Steps(3);
    // One factor per step, three steps. Drag 50 halves the speed each step, so 4 m/s becomes 0.5.
    // A factor of 1 - drag x step would be zero there, which is why so large a drag is among the
    // cases.
    const float factor = std::pow(1.0f / (1.0f + drag * 0.02f), 3.0f);
    EXPECT_NEAR(b->velocity().x, 4.0f * factor, 4.0f * factor * 1e-4f + 1e-7f) << "drag " << drag;
    EXPECT_NEAR(b->angularVelocity().y, 2.0f * factor, 2.0f * factor * 1e-4f + 1e-7f) << "drag " << drag;
  }
}

TEST_F(RigidbodyTest, SpinIsClampedToTheMaximumAngularVelocity) {
  Rigidbody* b = Ball({0, 0, 0});
  b->maxAngularVelocity = 50.0f;
  for (int i = 0; i < 20; ++i) {
    // With an inertia of 0.2 this adds 100 / 0.2 x 0.02 = 10 rad/s a step. The limit is reached
    // after five steps, and the other fifteen must not pass it.
    b->AddRelativeTorque({100.0f, 0.0f, 0.0f});
    Steps(1);
  }
  EXPECT_NEAR(glm::length(b->angularVelocity()), 50.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndFadesWithDistance) {
  Rigidbody* near = Ball({2, 0, 0}, 1.0f);
  Rigidbody* far = Ball({0, 0, 6}, 1.0f);
  Rigidbody* outside = Ball({-9, 0, 0}, 1.0f);
  for (Rigidbody* b : {near, far, outside}) b->AddExplosionForce(10.0f, glm::vec3(0.0f), 8.0f, 0.0f, ForceMode::Impulse);
  // With a mass of 1 the impulse equals the velocity. The push fades linearly with the distance to
  // the ball's centre: 7.5 at 2 m, 2.5 at 6 m, and nothing at 9 m, beyond the radius of 8.
  EXPECT_NEAR(near->velocity().x, 10.0f * (1.0f - 2.0f / 8.0f), 1e-4f);
  EXPECT_NEAR(far->velocity().z, 10.0f * (1.0f - 6.0f / 8.0f), 1e-4f);
  EXPECT_EQ(outside->velocity(), glm::vec3(0.0f));
  // Lifted by the upwards modifier.
  Rigidbody* lifted = Ball({3, 0, 0}, 1.0f);
  // The modifier acts as if the blast came from 3 m lower: from (0, -3, 0) to the ball at (3, 0,
  // 0) is 45 degrees up. A radius of 0 must still push a ball 3 m away, since without any velocity
  // the angle would read 0.
  lifted->AddExplosionForce(10.0f, glm::vec3(0.0f), 0.0f, 3.0f, ForceMode::Impulse);
  EXPECT_NEAR(glm::degrees(std::atan2(lifted->velocity().y, lifted->velocity().x)), 45.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* g = Box("Crate", {0, 3, 0}, glm::vec3(1.0f));
  auto* rb = g->AddComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  Steps(1);
  // Without FreezeRotation this would set the crate tumbling. The push along x is on a free axis
  // and carries it about 0.5 m in 25 steps.
  rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
  rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  Steps(25);
  // Compared exactly: a frozen axis may not drift even by a rounding error.
  EXPECT_EQ(rb->position().y, 3.0f) << "gravity cannot pull it down";
  EXPECT_GT(rb->position().x, 0.4f) << "the free axes still move";
  EXPECT_EQ(rb->rotation(), glm::quat(1, 0, 0, 0));
  // Clearing the flags on a body that has hung still must let gravity act on it again. The 2.5 m
  // drop takes about 0.7 s of the 1 s given.
  rb->constraints = RigidbodyConstraints::None;
  Steps(50);
  EXPECT_LT(rb->position().y, 1.0f) << "released, it falls";
}

TEST_F(RigidbodyTest, AtRestItSleepsAndAForceWakesIt) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* g = Box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f));
  auto* rb = g->AddComponent<Rigidbody>();
  Steps(200);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 0, 200});
  // Checked before the next step: AddForce itself wakes the body.
  EXPECT_FALSE(rb->IsSleeping());
  Steps(5);
  EXPECT_GT(rb->position().z, 0.01f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushes) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 2});
  RigidbodyDef def;
  def.isKinematic = true;
  auto* kin = pusher->AddComponent<Rigidbody>(def);
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f));
  auto* rb = crate->AddComponent<Rigidbody>();
  for (int i = 0; i < 150; ++i) {
    // 0.05 m a step is 2.5 m/s. The pusher closes the 2 m gap to the crate in about 40 steps and
    // ends at -3 + 150 x 0.05 = 4.5.
    pusher->transform().SetPosition({-3.0f + 0.05f * static_cast<float>(i + 1), 1.0f, 0.0f});
    Steps(1);
  }
  EXPECT_NEAR(kin->position().x, 4.5f, 1e-4f) << "it went where its transform went";
  EXPECT_GT(crate->transform().Position().x, 4.5f) << "the crate was pushed ahead of it";
  // The crate takes on the speed implied by the transform's moves, though no velocity was ever set
  // on the pusher.
  EXPECT_NEAR(rb->velocity().x, 2.5f, 1.0f);
}

TEST_F(RigidbodyTest, AddingABodyToAStaticColliderLetsItFall) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* block = Box("Block", {0, 3, 0}, glm::vec3(1.0f));
  Steps(10);
  EXPECT_EQ(block->transform().Position().y, 3.0f);
  // The collider has already been stepped as a static one, so adding the body must turn it into a
  // moving one.
  block->AddComponent<Rigidbody>()->mass = 500.0f;
  Steps(100);
  EXPECT_NEAR(block->transform().Position().y, 0.5f, 0.05f);
  // Moving a static collider's object moves the collider.
  GameObject* wall = Box("Wall", {10, 0.5f, 0}, {1, 1, 1});
  // Places the wall at x 10 first, so the move below changes a collider the world already holds.
  Steps(1);
  wall->transform().SetPosition({0, 0.5f, -2.0f});
  RaycastHit hit;
  Steps(1);
  // The fallen block stands at z 0 on this same line. Had the wall's collider stayed behind, the
  // ray would hit the block instead.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0.5f, -5), glm::vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
}

// Static colliders are placed again only when their object or an ancestor has been written: each
// kind of write must still reach the world, however deep the collider sits.
TEST_F(RigidbodyTest, StaticCollidersFollowWritesToTheirObjectOrAnyAncestor) {
  GameObject* top = Engine::Get().CreateObject("Top");
  GameObject* middle = Engine::Get().CreateObject("Middle", &top->transform());
  GameObject* post = Box("Post", {0, 0.5f, 0}, {1, 1, 1}, &middle->transform());
  GameObject* other = Engine::Get().CreateObject("Other");
  other->transform().SetPosition({0, 0, 30});
  Steps(1);
  // Looks straight down from the given point. There is no ground in this scene, so a miss means
  // the post is not there.
  auto postAt = [&](const glm::vec3& origin) {
    RaycastHit hit;
    return Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, 10.0f) && hit.collider->gameObject().name == "Post";
  };
  ASSERT_TRUE(postAt({0, 5, 0}));
  struct Case {
    const char* write;
    std::function<void()> apply;
    glm::vec3 expected;
  };
  // The writes add up, each starting from the pose the last one left. Turning top by 180 degrees
  // flips middle's z offset from 4 to -4, and the post's local x of 2 then counts backwards: 4 - 2
  // = 2. SetParent with false keeps the local pose, so the post lands at (2, 30) in x and z under
  // its new parent.
  const std::vector<Case> cases = {
      {"top moved", [&] { top->transform().SetPosition({4, 0, 0}); }, {4, 5, 0}},
      {"middle moved locally", [&] { middle->transform().SetLocalPosition({0, 0, 4}); }, {4, 5, 4}},
      {"top turned", [&] { top->transform().SetLocalEulerAngles({0, 180, 0}); }, {4, 5, -4}},
      {"post moved itself", [&] { post->transform().SetLocalPosition({2, 0.5f, 0}); }, {2, 5, -4}},
      {"post moved to another parent", [&] { post->transform().SetParent(&other->transform(), false); }, {2, 5, 30}},
      {"its new parent moved", [&] { other->transform().Translate({0, 0, 5}); }, {2, 5, 35}},
      {"its old parent moved (nothing follows)", [&] { top->transform().SetPosition({40, 0, 0}); }, {2, 5, 35}},
  };
  for (const Case& c : cases) {
    c.apply();
    // One step per write, so a kind of write that fails to reach the world is named by its own
    // case.
    Steps(1);
    EXPECT_TRUE(postAt(c.expected)) << c.write;
  }
  // A collider added and moved in the same frame is placed where it was moved to.
  GameObject* late = Box("Post", {50, 0.5f, 0}, {1, 1, 1}, &top->transform());
  // Top is now at x 40 and still turned by 180 degrees, so a local z of 20 becomes -20 in the
  // world.
  late->transform().SetLocalPosition({0, 0.5f, 20});
  Steps(1);
  EXPECT_TRUE(postAt({40, 5, -20}));
}

TEST_F(RigidbodyTest, TeleportingTheTransformMovesTheBody) {
  Rigidbody* b = Ball({0, 0, 0});
  b->SetVelocity({1, 0, 0});
  Steps(1);
  b->transform().SetPosition({5, 5, 5});
  Steps(1);
  // The step starts from the written position and then moves on at the kept speed: 5 + 1 x 0.02 =
  // 5.02.
  EXPECT_NEAR(b->position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(b->position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(b->velocity().x, 1.0f, 1e-5f) << "velocity kept";
}
