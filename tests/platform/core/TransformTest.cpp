/*
 * Checks the math and the hierarchy of Transform: Euler angles in degrees, world and local values
 * under a parent, LookAt and path lookup. Expected vectors are worked out by hand and compared
 * with a tolerance, because rotations go through float quaternions.
 */
#include <glm/gtc/epsilon.hpp>

#include "CoreFixture.h"

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CoreTest, EulerAnglesRoundTripAndFollowTheAxesConvention) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;  // where +z ends up
  };
  // Forward is (sin yaw * cos pitch, -sin pitch, cos yaw * cos pitch). For pitch 30 and yaw 45
  // that is 0.866 * 0.7071 = 0.6124 for x and z, and -0.5 for y.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},    // yaw right turns forward to +x
      {{0, 270, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},   // pitch down looks at the ground
      {{30, 45, 0}, {0.6123724f, -0.5f, 0.6123724f}},
      {{10, 20, 30}, {0.3368241f, -0.1736482f, 0.9254166f}},  // roll leaves forward alone
  };
  for (const Case& c : cases) {
    const glm::quat q = Transform::FromEuler(c.euler);
    ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
    ExpectNear(Transform::ToEuler(q), c.euler, 1e-2f);
  }
  // Angles come back in the range from 0 to 360, so -10 reads as 350 and 370 as 10.
  ExpectNear(Transform::ToEuler(Transform::FromEuler({-10, -20, 370})), {350, 340, 10}, 1e-2f);
}

TEST_F(CoreTest, WorldValuesComposeThroughParentsAndSetParentKeepsWorldPose) {
  GameObject* parent = Engine::Get().CreateObject("parent");
  GameObject* child = Engine::Get().CreateObject("child");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetPosition({10, 0, 5});
  child->transform().SetParent(&parent->transform());
  ExpectNear(child->transform().Position(), {10, 0, 5});
  // The child is 5 along world +z. After the parent's yaw of 90 that is its own -x, and the scale
  // of 2 halves it to -2.5.
  ExpectNear(child->transform().LocalPosition(), {-2.5f, 0, 0});
  ExpectNear(child->transform().LossyScale(), {1, 1, 1});
  // The step is one world unit despite the parent's scale of 2, and the child is carried along.
  parent->transform().Translate({0, 0, 1});  // along its own forward (+x in the world)
  ExpectNear(parent->transform().Position(), {11, 0, 0});
  ExpectNear(child->transform().Position(), {11, 0, 5});

  // With false the local values are kept instead of the world pose, so the old local position
  // becomes the world position.
  child->transform().SetParent(nullptr, false);
  ExpectNear(child->transform().Position(), {-2.5f, 0, 0});
}

TEST_F(CoreTest, LookAtPointsForwardAtTheTarget) {
  GameObject* g = Engine::Get().CreateObject("cam");
  g->transform().SetPosition({0, 10, -10});
  g->transform().LookAt({0, 0, 0});
  ExpectNear(g->transform().Forward(), glm::normalize(glm::vec3(0, -10, 10)));
  EXPECT_NEAR(g->transform().Right().y, 0.0f, 1e-5f);  // no roll
  // The target is 10 down and 10 ahead, so the pitch is 45.
  ExpectNear(g->transform().EulerAngles(), {45, 0, 0}, 1e-2f);
}

TEST_F(CoreTest, TransformFindWalksPathsAndRefusesCycles) {
  GameObject* a = Engine::Get().CreateObject("a");
  GameObject* b = Engine::Get().CreateObject("b", &a->transform());
  GameObject* c = Engine::Get().CreateObject("c", &b->transform());
  EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
  // A single name matches direct children only; c is a grandchild.
  EXPECT_EQ(a->transform().Find("c"), nullptr);
  a->transform().SetParent(&c->transform());  // would make a cycle
  // The refused call leaves a as a root, and the path lookup below still finds the old hierarchy.
  EXPECT_EQ(a->transform().Parent(), nullptr);
  EXPECT_EQ(GameObject::Find("a/b/c"), c);
  EXPECT_EQ(GameObject::Find("/b"), nullptr);  // rooted path: b is not a root
}
