// Collision enter: once per new contact, to both objects, with the other's tag and the points.
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Runs small scenes in PhysicsTest's 0.02 s steps and checks what contact does: what both objects
// are told, how high each shape comes to rest, and how materials and layers change the outcome. In
// the first two tests a CollisionLog sits on an object and copies the reports it gets into hits
// while Steps runs, so a test steps first and reads the log afterwards. It holds only what arrived
// since it was added, so it must be attached before the touch. The last two tests judge by
// positions alone.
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
  // The underside starts at 2.0 - 0.5 = 1.5, 1 m above the block's top. The offset in x and z
  // keeps the crate's footprint apart from the block's centre, so the point checks below can tell
  // the two.
  GameObject* crate = Box("Crate", {0.3f, 2.0f, -0.2f}, glm::vec3(1.0f));
  crate->AddComponent<Rigidbody>();
  auto* crateLog = crate->AddComponent<CollisionLog>();

  Steps(150);  // falls 1 m, lands (with a rebound of a few millimetres), settles
  // Exactly one: neither the many steps spent resting nor the small rebound may count as a new
  // contact.
  ASSERT_EQ(crateLog->hits.size(), 1u);
  ASSERT_EQ(blockLog->hits.size(), 1u);
  const Collision& onCrate = crateLog->hits[0];
  EXPECT_EQ(onCrate.gameObject, block);
  EXPECT_EQ(onCrate.tag(), "Obstacle");
  // The block has a collider but no Rigidbody, so there is none to report.
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  // Under ordinary gravity a 1 m fall ends near 4.4 m/s, so -3 leaves room. The negative sign is
  // the crate's motion as seen from the block.
  EXPECT_LT(onCrate.relativeVelocity.y, -3.0f) << "it was falling onto the block";
  ASSERT_GE(onCrate.contactCount(), 1);
  for (const ContactPoint& p : onCrate.contacts) {
    EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
    // Points must lie under the crate: half its 1 m width plus 0.05 of slack, around its own x of
    // 0.3.
    EXPECT_NEAR(p.point.x, 0.3f, 0.55f);
    EXPECT_NEAR(p.point.z, -0.2f, 0.55f);
    EXPECT_GT(p.normal.y, 0.99f) << "from the block towards the crate";
    EXPECT_EQ(p.otherCollider, block->GetComponent<Collider>());
  }
  // The same contact from the other side: object, tag and body are now the crate's, and the normal
  // is reversed.
  const Collision& onBlock = blockLog->hits[0];
  EXPECT_EQ(onBlock.gameObject, crate);
  EXPECT_EQ(onBlock.tag(), "Untagged");
  EXPECT_EQ(onBlock.rigidbody, crate->GetComponent<Rigidbody>());
  // at(0) throws on an empty list, so a report without points fails here too.
  EXPECT_LT(onBlock.contacts.at(0).normal.y, -0.99f);
}

TEST_F(CollisionTest, TheLeadVehicleHitsAnObstacleOnTheTrack) {
  FixtureTrack track = BuildFixtureTrack();
  const TestConsist consist = BuildConsist({0.0f, 0.0f, 20.0f});
  GameObject* lead = consist.vehicles[0].body;
  auto* log = lead->AddComponent<CollisionLog>();
  // It spans y 1 to 4, the same heights as the vehicle's body box, so the body meets it squarely.
  // The body's front starts at z 20 + 6 = 26, which leaves 33.5 m to run.
  GameObject* obstacle = Box("Tractor", {0.0f, 2.5f, 60.0f}, {3.0f, 3.0f, 1.0f});  // near face at z 59.5
  obstacle->tag = "Obstacle";
  Steps(1);
  // Both vehicles get the same speed, so the coupling between them is not jerked at the start.
  for (Rigidbody* rb : {consist.vehicles[0].rigidbody, consist.vehicles[1].rigidbody}) rb->SetVelocity({0, 0, 10});
  for (const auto& v : consist.vehicles)
    for (Rigidbody* w : v.wheels) {
      w->SetVelocity({0, 0, 10});
      // Rolling without slip needs spin = speed / radius: 10 / 0.65 is about 15.4 rad/s, positive
      // about x for travel towards +z. Wheels left unspun would drag on the rails and slow the
      // consist.
      w->SetAngularVelocity({10.0f / 0.65f, 0.0f, 0.0f});
    }
  std::vector<Collision> obstacleHits;
  // The gap takes about 3.4 s, or 168 steps, and 300 is the limit if nothing is hit. Rescanning
  // the whole log adds no duplicates, because the loop ends after the first step that yields a
  // match.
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
    EXPECT_LT(p.normal.z, -0.9f) << "pushing the vehicle back";
    EXPECT_EQ(p.thisCollider, lead->GetComponent<Collider>());
  }
  // The rails it rolls on are plain contacts of the wheels, never of the body.
  for (const Collision& c : log->hits) EXPECT_EQ(c.gameObject, obstacle);
}

TEST_F(CollisionTest, EveryShapeRestsOnATriangleFloorAtItsOwnHeight) {
  // A static mesh floor: two triangles at y = 0.
  GameObject* floor = Engine::Get().CreateObject("Floor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  // Both triangles are wound so that their normals point up. Their shared edge runs along x = z,
  // so the capsule placed at x 0 comes down right across it.
  mesh->SetMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});

  struct Case {
    const char* name;
    float restY;  // centre height at rest
  };
  // Each height is the half extent that ends up vertical: half of the scaled box's 2 m, the
  // sphere's radius, the lying capsule's radius, and half of the hull's 1.5 m.
  const Case cases[] = {{"box", 1.0f}, {"sphere", 0.5f}, {"capsule", 0.4f}, {"hull", 0.75f}};
  std::vector<GameObject*> bodies;
  float x = -12.0f;
  for (const Case& c : cases) {
    GameObject* g = Engine::Get().CreateObject(c.name);
    g->transform().SetPosition({x, 3.0f, 0.0f});
    x += 6.0f;
    const std::string n = c.name;
    if (n == "box") {
      g->AddComponent<BoxCollider>(glm::vec3(1.0f));
      // The scale is written after the collider was added and must still reach it: unscaled, the
      // box would rest at 0.5 instead of 1.0.
      g->transform().SetLocalScale({1.0f, 2.0f, 1.0f});  // a 1 x 2 x 1 box
    } else if (n == "sphere") {
      g->AddComponent<SphereCollider>(0.5f);
    } else if (n == "capsule") {
      auto* cap = g->AddComponent<CapsuleCollider>();
      cap->radius = 0.4f;
      cap->height = 3.0f;
      cap->direction = 0;  // lying along x
    } else {
      auto* hull = g->AddComponent<MeshCollider>();
      hull->vertices = {{-0.75f, -0.75f, -0.75f}, {0.75f, -0.75f, -0.75f}, {0.75f, -0.75f, 0.75f}, {-0.75f, -0.75f, 0.75f},
                        {-0.75f, 0.75f, -0.75f},  {0.75f, 0.75f, -0.75f},  {0.75f, 0.75f, 0.75f},  {-0.75f, 0.75f, 0.75f}};
      hull->convex = true;
    }
    g->AddComponent<Rigidbody>();
    bodies.push_back(g);
  }
  Steps(200);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Convex hulls carry Bullet's collision margin on top of their points.
    const float tolerance = std::string(cases[i].name) == "hull" ? 0.06f : 0.02f;
    EXPECT_NEAR(bodies[i]->transform().Position().y, cases[i].restY, tolerance) << cases[i].name;
    EXPECT_GT(bodies[i]->transform().Up().y, 0.99f) << cases[i].name << " stays upright";
  }
}

TEST_F(CollisionTest, MaterialsDecideSlidingAndBouncingAndLayersCanPassThrough) {
  struct Case {
    const char* name;
    float friction, bounciness;
    int layer;
    bool slides, bounces, fallsThrough;
  };
  const Case cases[] = {
      {"ice", 0.0f, 0.0f, 0, true, false, false},
      {"rubber", 1.0f, 1.0f, 0, false, true, false},
      {"ghost", 0.6f, 0.0f, 8, false, false, true},
  };
  // Only the ghost ball is put on layer 8. The ghost slider keeps its default layer, so it still
  // rests on the floor and is stopped by friction.
  Physics::IgnoreLayerCollision(8, 0);
  float x = -10.0f;
  for (const Case& c : cases) {
    GameObject* floor = Box(std::string(c.name) + "Floor", {x, -0.5f, 0.0f}, {4.0f, 1.0f, 60.0f});
    floor->GetComponent<Collider>()->SetMaterial(c.friction, c.bounciness);
    // One crate slides along the floor, one falls on it from 2 m.
    GameObject* slider = Box(std::string(c.name) + "Slider", {x, 0.5f, -20.0f}, glm::vec3(1.0f));
    slider->GetComponent<Collider>()->SetMaterial(c.friction, c.bounciness);
    auto* sliding = slider->AddComponent<Rigidbody>();
    GameObject* faller = Engine::Get().CreateObject(std::string(c.name) + "Ball");
    // With a radius of 0.5 the ball's underside is 2 m above the floor's top at y 0. At z 20 it is
    // well clear of the slider, which starts at -20 and covers about 15 m at most.
    faller->transform().SetPosition({x, 2.5f, 20.0f});
    faller->layer = c.layer;
    faller->AddComponent<SphereCollider>(0.5f)->SetMaterial(c.friction, c.bounciness);
    faller->AddComponent<Rigidbody>();
    Steps(1);
    // The ice slider gets two more steps while the other lanes are built, then 150: 152 x 0.02 s x
    // 5 m/s = 15.2 m, from z -20 to about -4.8.
    sliding->SetVelocity({0.0f, 0.0f, 5.0f});
    x += 10.0f;
  }
  float highest[3] = {-1e9f, -1e9f, -1e9f};
  for (int step = 0; step < 150; ++step) {
    Steps(1);
    for (int i = 0; i < 3; ++i) {
      const float y = GameObject::Find(std::string(cases[i].name) + "Ball")->transform().Position().y;
      // Falling 2 m takes about 0.64 s, or 32 steps. Counting earlier heights would let the drop
      // itself pass for a bounce.
      if (step > 40) highest[i] = std::max(highest[i], y);  // after the first landing
    }
  }
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    const float z = GameObject::Find(std::string(c.name) + "Slider")->transform().Position().z;
    const float y = GameObject::Find(std::string(c.name) + "Ball")->transform().Position().y;
    if (c.slides) {
      EXPECT_GT(z, -5.5f) << c.name << ": 3 s at 5 m/s without friction";
    } else {
      EXPECT_LT(z, -15.0f) << c.name << ": friction stops it";
    }
    if (c.fallsThrough) {
      EXPECT_LT(y, -5.0f) << c.name;
      // A ball that never lands has no rebound to judge, so the height checks are skipped.
      continue;
    }
    EXPECT_GT(y, 0.4f) << c.name;
    if (c.bounces) {
      // The ball's centre rests at 0.5, so this asks for a rebound of more than 1 m.
      EXPECT_GT(highest[i], 1.5f) << c.name;
    } else {
      EXPECT_LT(highest[i], 0.6f) << c.name;
    }
  }
  Physics::IgnoreLayerCollision(8, 0, false);  // the matrix outlives the engine's reset
}
