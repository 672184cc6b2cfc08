// Ray casts from the camera through a screen point.
#include "PhysicsFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

// Turns screen points into rays with a camera 10 m back on the z axis and checks which box
// Physics::Raycast reports. SetUp builds the camera and stores the middle of the screen in centre,
// which the tests aim through. No test steps the engine, so a cast must already see colliders,
// layers and switches as they were set just before it.
class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The base resets the engine, so it has to run before the camera is created.
    PhysicsTest::SetUp();
    GameObject* cam = Engine::Get().CreateObject("Main Camera");
    cam->transform().SetPosition({0.0f, 0.0f, -10.0f});  // looking along +z
    camera = cam->AddComponent<Camera>();
    centre = glm::vec3(Screen::width * 0.5f, Screen::height * 0.5f, 0.0f);
  }
  Camera* camera = nullptr;
  glm::vec3 centre{0.0f};
};

TEST_F(RaycastTest, TheNearestColliderUnderThePointerIsHit) {
  // The farther box is created first, so being hit cannot follow from creation order.
  GameObject* back = Box("Back", {0, 0, 5}, {4, 4, 1});
  GameObject* front = Box("Front", {0, 0, 0}, {2, 2, 2});  // face at z = -1
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(centre), hit));
  EXPECT_EQ(hit.collider, front->GetComponent<Collider>());
  EXPECT_EQ(hit.transform, &front->transform());
  EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The ray starts on the near plane, not at the camera: 9 m to the face less that plane's
  // distance.
  EXPECT_NEAR(hit.distance, 9.0f - camera->nearClipPlane, 1e-2f);

  // Off to the side only the wider box is under the pointer.
  const glm::vec3 side = camera->WorldToScreenPoint({1.9f, 0.0f, 4.5f});
  // The ray to x 1.9 at z 4.5 is already at x 1.18 when it reaches z -1, outside the front box's
  // half width of 1.
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(side), hit));
  EXPECT_EQ(hit.collider, back->GetComponent<Collider>());
  // Past everything: nothing.
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({1.0f, 1.0f, 0.0f}), hit));
}

TEST_F(RaycastTest, SwitchedOffTriggersAndMaskedLayersAreSkipped) {
  GameObject* wall = Box("Wall", {0, 0, 6}, {4, 4, 1});
  GameObject* zone = Box("Zone", {0, 0, 2}, {4, 4, 1});
  zone->GetComponent<Collider>()->isTrigger = true;
  GameObject* hidden = Box("Hidden", {0, 0, 0}, {4, 4, 1});
  hidden->layer = Physics::kIgnoreRaycastLayer;
  // Along the ray the order is Off, Hidden, Zone, Wall, so each cast below names the first box its
  // filters let through.
  GameObject* off = Box("Off", {0, 0, -2}, {4, 4, 1});
  off->GetComponent<Collider>()->SetEnabled(false);

  const Ray ray = camera->ScreenPointToRay(centre);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.transform, &zone->transform()) << "triggers count unless told otherwise";
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, Physics::kDefaultRaycastLayers, false));
  EXPECT_EQ(hit.transform, &wall->transform());
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, Physics::kAllLayers));
  EXPECT_EQ(hit.transform, &hidden->transform());
  // Even the zone's face, at z 1.5, is 11.5 m from the camera.
  EXPECT_FALSE(Physics::Raycast(ray, hit, 5.0f)) << "the wall is out of reach";
}
