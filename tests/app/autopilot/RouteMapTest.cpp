// The autopilot's reading of the rails: boxes met by lines, the line ahead over the pieces in
// service at a switch (either way it is set, either way the train faces), the shortest run to a
// zone over a branch or around it, and a loop of track that must not keep it going round.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot/RouteMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailLayout.h"
#include "platform/physics/RailPiece.h"

using autopilot::OrientedBox;
using autopilot::RouteMap;

namespace {

OrientedBox Box(glm::vec3 centre, glm::vec3 half, float yawDegrees = 0.0f) {
  OrientedBox b;
  b.centre = centre;
  b.half = half;
  const float y = glm::radians(yawDegrees);
  b.axis[0] = {std::cos(y), 0.0f, -std::sin(y)};
  b.axis[2] = {std::sin(y), 0.0f, std::cos(y)};
  return b;
}

TEST(RouteGeometryTest, LinesEnterBoxesWhereTheyFirstMeetThem) {
  const OrientedBox straight = Box({0, 0, 10}, {1, 1, 1});
  const OrientedBox turned = Box({0, 0, 10}, {0.5f, 1, 3}, 90.0f);  // 6 m across the z axis, 1 m along it
  struct Case {
    const char* what;
    glm::vec3 a, b;
    const OrientedBox* box;
    float entry;  // fraction of the way, -1 for a miss
  } cases[] = {
      {"straight through", {0, 0, 0}, {0, 0, 20}, &straight, 0.45f},
      {"starting inside", {0, 0, 10}, {0, 0, 20}, &straight, 0.0f},
      {"stopping short", {0, 0, 0}, {0, 0, 8}, &straight, -1.0f},
      {"passing beside", {1.5f, 0, 0}, {1.5f, 0, 20}, &straight, -1.0f},
      {"passing over", {0, 1.2f, 0}, {0, 1.2f, 20}, &straight, -1.0f},
      {"through a box turned across", {0, 0, 0}, {0, 0, 20}, &turned, 0.475f},
      {"beside the turned box's end", {3.5f, 0, 0}, {3.5f, 0, 20}, &turned, -1.0f},
      {"along the turned box", {-10, 0, 10}, {10, 0, 10}, &turned, 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(autopilot::SegmentEntry(c.a, c.b, *c.box), c.entry, 1e-4f);
  }
  // Along a bent line the entry counts the whole way to it.
  EXPECT_NEAR(autopilot::EntryAlong({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 15}}, Box({5, 0, 10}, {1, 1, 1})), 14.0f, 1e-4f);
  EXPECT_EQ(autopilot::EntryAlong({{0, 0, 0}, {0, 0, 5}}, straight), -1.0f);
  // Grown by a body's cross-section, a box is met by the body's centre line as soon as the body
  // touches it: 1.4 m to the side and 1.5 m up.
  const OrientedBox low = autopilot::Grown(Box({0, 0.5f, 10}, {2, 0.5f, 1}), {1.4f, 0, 0}, {0, 1.5f, 0});
  EXPECT_GE(autopilot::SegmentEntry({3.3f, 2.4f, 0}, {3.3f, 2.4f, 20}, low), 0.0f);
  EXPECT_LT(autopilot::SegmentEntry({3.5f, 2.4f, 0}, {3.5f, 2.4f, 20}, low), 0.0f);
}

TEST(RouteGeometryTest, BoxesOverlapOnlyWhenNoAxisSeparatesThem) {
  const OrientedBox a = Box({0, 0, 0}, {1, 1, 3});
  struct Case {
    const char* what;
    OrientedBox b;
    bool overlap;
  } cases[] = {
      {"nose to tail, touching", Box({0, 0, 5.9f}, {1, 1, 3}), true},
      {"nose to tail, apart", Box({0, 0, 6.1f}, {1, 1, 3}), false},
      {"side by side", Box({2.1f, 0, 0}, {1, 1, 3}), false},
      // Turned 45 degrees beside the corner: only the turned box's own axes separate these.
      {"turned beside the corner", Box({2.3f, 0, 3.9f}, {1, 1, 1}, 45.0f), false},
      {"turned over the corner", Box({1.6f, 0, 3.4f}, {1, 1, 1}, 45.0f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(autopilot::Overlap(a, c.b), c.overlap);
    EXPECT_EQ(autopilot::Overlap(c.b, a), c.overlap);
  }
}

// A line of 50 m along +z to a junction at z = 50; the through route goes straight on for
// 100 m, the branch bends 20 degrees right over 100 m radius and runs on 60 m. The through
// route's first piece and the branch's pieces are kept for switching.
class RouteMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    PhysicsSystem::Get();
    GameObject* track = Engine::Get().CreateObject("Track");
    GameObject* branchRoot = Engine::Get().CreateObject("Branch");
    RailLayout line(&track->transform(), {0, 0, 0}, 0.0f);
    line.Straight(50.0f);
    RailLayout branch = line.Fork(&branchRoot->transform());
    firstThrough = line.Straight(100.0f).front()->GetComponent<Collider>();
    for (GameObject* g : branch.Curve(100.0f, 20.0f)) branchPieces.push_back(g->GetComponent<Collider>());
    for (GameObject* g : branch.Straight(60.0f)) branchPieces.push_back(g->GetComponent<Collider>());
    branchEnd = branch.position();
    SetThrown(false);
  }
  void TearDown() override { Engine::Get().Reset(); }

  void SetThrown(bool thrown) {
    firstThrough->SetEnabled(!thrown);
    for (const Collider* c : branchPieces) const_cast<Collider*>(c)->SetEnabled(thrown);
  }
  RouteMap::Place At(glm::vec3 p, glm::vec3 travel) {
    const auto place = map.Locate(p, travel);
    EXPECT_TRUE(place.has_value());
    return place.value_or(RouteMap::Place{});
  }
  static float Length(const std::vector<glm::vec3>& line) {
    float total = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) total += glm::distance(line[i - 1], line[i]);
    return total;
  }

  RouteMap map;
  Collider* firstThrough = nullptr;
  std::vector<const Collider*> branchPieces;
  glm::vec3 branchEnd{0.0f};
};

TEST_F(RouteMapTest, TheLineAheadFollowsThePiecesInServiceEitherWayTheTrainFaces) {
  map.Build();
  ASSERT_FALSE(map.empty());
  const RouteMap::Place start = At({0.3f, 2.0f, 20.0f}, {0, 0, 1});
  EXPECT_NEAR(start.point.z, 20.0f, 1e-3f) << "on the line, under the train";

  std::vector<glm::vec3> ahead = map.Ahead(start, 500.0f);
  ASSERT_GE(ahead.size(), 2u);
  EXPECT_NEAR(ahead.back().x, 0.0f, 1e-3f) << "straight on";
  EXPECT_NEAR(ahead.back().z, 150.0f, 1e-3f);
  EXPECT_NEAR(Length(ahead), 130.0f, 0.01f);
  EXPECT_NEAR(Length(map.Ahead(start, 40.0f)), 40.0f, 0.01f) << "cut at the length asked";

  SetThrown(true);
  ahead = map.Ahead(start, 500.0f);
  EXPECT_NEAR(ahead.back().x, branchEnd.x, 1e-3f) << "onto the branch";
  EXPECT_NEAR(ahead.back().z, branchEnd.z, 1e-3f);

  // Facing back along the line: towards its start, whatever the switch.
  const RouteMap::Place back = At({0.0f, 2.0f, 20.0f}, {0, 0, -1});
  EXPECT_FALSE(back.forward);
  ahead = map.Ahead(back, 500.0f);
  EXPECT_NEAR(ahead.back().z, 0.0f, 1e-3f);
  EXPECT_NEAR(Length(ahead), 20.0f, 0.01f);

  // Coming back off the branch, the line runs through the junction onto the line's start.
  const RouteMap::Place returning = At(branchEnd, {-0.34f, 0, -0.94f});
  EXPECT_NEAR(map.Ahead(returning, 500.0f).back().z, 0.0f, 1e-3f);
}

TEST_F(RouteMapTest, TheRunToAZoneGoesOverTheBranchOrAroundItWhateverTheSwitchIsSetTo) {
  map.Build();
  const RouteMap::Place start = At({0.0f, 0.0f, 20.0f}, {0, 0, 1});
  // 20 m before the branch's end, on its last straight.
  const float h = glm::radians(20.0f);
  const OrientedBox onBranch = Box(branchEnd - 20.0f * glm::vec3(std::sin(h), 0, std::cos(h)), {3, 3, 3}, 20.0f);
  const OrientedBox onThrough = Box({0, 0, 140}, {3, 3, 3});
  const std::vector<const Collider*> through = {firstThrough};
  // Not thrown: the branch is switched off, and still the run over it counts.
  const float overBranch = map.RunTo(start, onBranch, through, 0.0f);
  EXPECT_NEAR(overBranch, 30.0f + 34.9f + 37.0f, 0.1f) << "to the junction, round the bend, up to the zone";
  EXPECT_EQ(map.RunTo(start, onBranch, branchPieces, 0.0f), RouteMap::kUnreachable) << "not around the branch";
  EXPECT_NEAR(map.RunTo(start, onThrough, branchPieces, 0.0f), 117.0f, 0.01f);
  EXPECT_EQ(map.RunTo(start, onThrough, through, 0.0f), RouteMap::kUnreachable);
  // Behind the train is not on its way; nor is a zone above the line unless the line is lifted.
  EXPECT_EQ(map.RunTo(start, Box({0, 0, 5}, {3, 3, 3}), {}, 0.0f), RouteMap::kUnreachable);
  EXPECT_EQ(map.RunTo(start, Box({0, 6, 140}, {3, 2, 3}), {}, 0.0f), RouteMap::kUnreachable);
  EXPECT_NEAR(map.RunTo(start, Box({0, 6, 140}, {3, 2, 3}), {}, 5.0f), 117.0f, 0.01f);
  // Already past the point of a way to avoid: that way cannot be taken any more.
  const RouteMap::Place onFirst = At({0.0f, 0.0f, 52.0f}, {0, 0, 1});
  EXPECT_EQ(map.RunTo(onFirst, onThrough, through, 0.0f), RouteMap::kUnreachable);
}

// What belongs to the level being played: under an active root, switched off or not.
TEST(LevelComponentsTest, TakesWhatIsSwitchedOffForNowButNotAnotherLevel) {
  Engine::Get().Reset();
  PhysicsSystem::Get();
  Engine& e = Engine::Get();
  GameObject* played = e.CreateObject("Level6");
  GameObject* later = e.CreateObject("SceneryAhead", &played->transform());
  later->SetActive(false);
  BoxCollider* ahead = e.CreateObject("Signal", &later->transform())->AddComponent<BoxCollider>();
  BoxCollider* here = e.CreateObject("Board", &played->transform())->AddComponent<BoxCollider>();
  GameObject* other = e.CreateObject("Level10");
  e.CreateObject("Signal", &other->transform())->AddComponent<BoxCollider>();
  other->SetActive(false);
  const std::vector<BoxCollider*> found = autopilot::LevelComponents<BoxCollider>();
  EXPECT_EQ(found, (std::vector<BoxCollider*>{ahead, here}));
  Engine::Get().Reset();
}

TEST(RouteMapLoopTest, ALoopOfTrackEndsTheLookAheadAndTheSearch) {
  Engine::Get().Reset();
  PhysicsSystem::Get();
  GameObject* track = Engine::Get().CreateObject("Track");
  RailLayout(&track->transform(), {0, 0, 0}, 0.0f).Curve(50.0f, 360.0f);
  RouteMap map;
  map.Build();
  const auto place = map.Locate({0, 0, 1}, {0, 0, 1});
  ASSERT_TRUE(place.has_value());
  const float round = 2.0f * 3.14159265f * 50.0f;
  std::vector<glm::vec3> ahead = map.Ahead(*place, 10.0f * round);
  float length = 0.0f;
  for (std::size_t i = 1; i < ahead.size(); ++i) length += glm::distance(ahead[i - 1], ahead[i]);
  EXPECT_LT(length, round + 1.0f) << "once round at most";
  EXPECT_GT(length, round - 10.0f);
  EXPECT_EQ(map.RunTo(*place, Box({0, 0, 500}, {3, 3, 3}), {}, 0.0f), RouteMap::kUnreachable);
  Engine::Get().Reset();
}

// Locate looks only at the segments filed under the ground cell the train is in: a long piece
// crossing many cells, at negative coordinates and diagonally, must be found from every point
// within reach of it, and from none beyond.
TEST(RouteMapLocateTest, ALongPieceIsFoundFromEveryCellItPassesWithinReach) {
  Engine::Get().Reset();
  PhysicsSystem::Get();
  GameObject* piece = Engine::Get().CreateObject("Piece");
  piece->AddComponent<BoxCollider>(glm::vec3(2.0f, 0.2f, 2.0f));
  const glm::vec3 from(-75.0f, 0.0f, -33.0f), to(41.0f, 0.0f, 58.0f);
  piece->AddComponent<RailPiece>()->points = {from, to};
  RouteMap map;
  map.Build();
  const glm::vec3 along = glm::normalize(to - from);
  const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
  const float length = glm::distance(from, to);
  for (float s = 0.0f; s <= length; s += 0.7f) {
    for (float off : {-3.9f, -2.0f, 0.0f, 1.3f, 3.9f}) {
      const auto place = map.Locate(from + along * s + across * off, along);
      ASSERT_TRUE(place.has_value()) << s << " m along, " << off << " m across";
      EXPECT_NEAR(place->along, s, 1e-3f);
      EXPECT_TRUE(place->forward);
    }
    for (float off : {-4.2f, 4.2f}) EXPECT_FALSE(map.Locate(from + along * s + across * off, along)) << s << " " << off;
  }
  Engine::Get().Reset();
}

}  // namespace
