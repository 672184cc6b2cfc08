// Collision enter: once per new contact, to both objects, with the other's tag and the points.
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

namespace {

class CollisionLog : public Component {
 public:
  std::vector<Collision> hits;
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c); }
};

}  // namespace

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, ADroppedBoxReportsOneContactToBothSides) {
  GameObject* block = Box("Block", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});  // top at y 0.5
  block->tag = "Obstacle";
  auto* blockLog = block->AddComponent<CollisionLog>();
  GameObject* crate = Box("Crate", {0.3f, 2.0f, -0.2f}, glm::vec3(1.0f));
  crate->AddComponent<Rigidbody>();
  auto* crateLog = crate->AddComponent<CollisionLog>();

  Steps(150);  // falls 1 m, lands (with a rebound of a few millimetres), settles
  ASSERT_EQ(crateLog->hits.size(), 1u);
  ASSERT_EQ(blockLog->hits.size(), 1u);
  const Collision& onCrate = crateLog->hits[0];
  EXPECT_EQ(onCrate.gameObject, block);
  EXPECT_EQ(onCrate.tag(), "Obstacle");
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  EXPECT_LT(onCrate.relativeVelocity.y, -3.0f) << "it was falling onto the block";
  ASSERT_GE(onCrate.contactCount(), 1);
  for (const ContactPoint& p : onCrate.contacts) {
    EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
    EXPECT_NEAR(p.point.x, 0.3f, 0.55f);
    EXPECT_NEAR(p.point.z, -0.2f, 0.55f);
    EXPECT_GT(p.normal.y, 0.99f) << "from the block towards the crate";
    EXPECT_EQ(p.otherCollider, block->GetComponent<Collider>());
  }
  const Collision& onBlock = blockLog->hits[0];
  EXPECT_EQ(onBlock.gameObject, crate);
  EXPECT_EQ(onBlock.tag(), "Untagged");
  EXPECT_EQ(onBlock.rigidbody, crate->GetComponent<Rigidbody>());
  EXPECT_LT(onBlock.contacts.at(0).normal.y, -0.99f);
}

TEST_F(CollisionTest, TheLocomotiveHitsAnObstacleOnTheTrack) {
  FixtureTrack track = BuildFixtureTrack();
  TrainBuilder* train = TrainBuilder::Create(DefaultTrainTemplate(1), {0.0f, 0.0f, 20.0f});
  GameObject* engine = train->vehicles()[0].body;
  auto* log = engine->AddComponent<CollisionLog>();
  GameObject* obstacle = Box("Tractor", {0.0f, 2.5f, 60.0f}, {3.0f, 3.0f, 1.0f});  // near face at z 59.5
  obstacle->tag = "Obstacle";
  Steps(1);
  for (Rigidbody* rb : {train->vehicles()[0].rigidbody, train->vehicles()[1].rigidbody}) rb->SetVelocity({0, 0, 10});
  for (const auto& v : train->vehicles())
    for (Rigidbody* w : v.wheels) {
      w->SetVelocity({0, 0, 10});
      w->SetAngularVelocity({10.0f / 0.65f, 0.0f, 0.0f});
    }
  std::vector<Collision> obstacleHits;
  for (int i = 0; i < 300 && obstacleHits.empty(); ++i) {
    Steps(1);
    for (const Collision& c : log->hits)
      if (c.CompareTag("Obstacle")) obstacleHits.push_back(c);
  }
  ASSERT_EQ(obstacleHits.size(), 1u);
  const Collision& hit = obstacleHits[0];
  EXPECT_EQ(hit.gameObject, obstacle);
  ASSERT_GE(hit.contactCount(), 1);
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.point.z, 59.5f, 0.3f) << "on the obstacle's near face";
    EXPECT_LT(p.normal.z, -0.9f) << "pushing the locomotive back";
    EXPECT_EQ(p.thisCollider, engine->GetComponent<Collider>());
  }
  // The rails it rolls on are plain contacts of the wheels, never of the body.
  for (const Collision& c : log->hits) EXPECT_EQ(c.gameObject, obstacle);
}
