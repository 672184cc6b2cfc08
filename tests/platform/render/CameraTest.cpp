// Cameras: the left-handed world to GL conversion, screen/world round trips, draw order.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

// Engine and the Screen size are global state, so each test starts from an empty engine and a 1280
// x 720 screen, and tests that change the width rely on SetUp to restore it.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::width = 1280;
    Screen::height = 720;
  }
  void TearDown() override { Engine::Get().Reset(); }
  // The engine is given the object, so the returned pointer must not be used after Engine::Reset.
  Camera* Make(const char* name, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* g = Engine::Get().CreateObject(name);
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles(euler);
    return g->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, PointsAheadLandInsideTheClipVolumeAndRightIsRight) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* c = Make("cam", {0, 0, 0});
    c->orthographic = ortho;
    // Taken after orthographic is set, since the lambda below works on this copy and would not see
    // a later change.
    const glm::mat4 vp = c->viewProjectionMatrix();
    auto ndc = [&](glm::vec3 p) {
      const glm::vec4 clip = vp * glm::vec4(p, 1);
      // Dividing by w turns clip space into the -1 to 1 range tested below; it matters for the
      // perspective pass, where w varies with depth.
      return glm::vec3(clip) / clip.w;
    };
    const glm::vec3 ahead = ndc({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(ndc({1, 0, 10}).x, 0.0f);  // +x is the right of the screen, not mirrored
    EXPECT_GT(ndc({0, 1, 10}).y, 0.0f);
    EXPECT_LT(ndc({0, 0, 5}).z, ndc({0, 0, 50}).z);  // nearer is smaller depth
    // Removes this pass's camera, so the next projection starts with an empty scene.
    Engine::Get().Reset();
  }
}

TEST_F(CameraTest, ScreenPointsAndWorldPointsRoundTrip) {
  Camera* c = Make("cam", {3, 2, -5}, {10, 30, 0});
  const glm::vec3 world(4, 1, 6);
  const glm::vec3 s = c->WorldToScreenPoint(world);
  EXPECT_GT(s.z, 0.0f);
  const glm::vec3 back = c->ScreenToWorldPoint(s);
  EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
  const Ray ray = c->ScreenPointToRay(s);
  const glm::vec3 toWorld = glm::normalize(world - ray.origin);
  // Both vectors have unit length, so a dot product of 1 means that the ray points straight at the
  // world point.
  EXPECT_NEAR(glm::dot(toWorld, ray.direction), 1.0f, 1e-5f);
  // The centre of the screen looks straight ahead.
  const Ray centre = c->ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(glm::dot(centre.direction, c->transform().Forward()), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ViewportRectAndAspectFollowTheScreen) {
  Camera* c = Make("cam", {0, 0, 0});
  c->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  // Half of 1280 gives both the left edge and the width, 640. The pixel (960, 360) used below is
  // the middle of that area.
  EXPECT_EQ(c->pixelRect(), glm::ivec4(640, 0, 640, 720));
  EXPECT_NEAR(c->aspect(), 640.0f / 720.0f, 1e-6f);
  // A touch on the right half maps into this camera's own viewport.
  const Ray r = c->ScreenPointToRay({960, 360, 0});
  EXPECT_NEAR(glm::dot(r.direction, glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
  Screen::width = 2000;
  // The aspect is worked out from the current screen: 0.5 * 2000 = 1000 pixels across 720.
  EXPECT_NEAR(c->aspect(), 1000.0f / 720.0f, 1e-6f);
  // An aspect set by hand takes the place of the one derived from the viewport.
  c->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndDrawOrderFollowsDepth) {
  Camera* ui = Make("ui", {0, 0, 0});
  ui->depth = 5;
  Camera* world = Make("world", {0, 0, 0});
  world->depth = -1;
  world->gameObject().tag = "MainCamera";
  Camera* overlay = Make("overlay", {0, 0, 0});
  overlay->depth = 5;
  EXPECT_EQ(Camera::main(), world);
  // Lower depth draws first, so world at -1 leads; ui and overlay tie at 5 and keep the order they
  // were created in.
  EXPECT_EQ(Camera::CamerasInDrawOrder(), (std::vector<Camera*>{world, ui, overlay}));
  // Deactivating the object takes its camera out of both the main lookup and the list, leaving
  // two.
  world->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
