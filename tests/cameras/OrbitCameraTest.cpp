// The touch orbit camera: its touch band, the drag's turn and its decay, the pitch and zoom
// limits, the copied views, the camera button, the keyboard aid and its scene fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "cameras/CameraTouchMovementControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

constexpr std::int64_t kFinger = 3;
constexpr std::int64_t kSecondFinger = 4;
const glm::vec3 kCentre(0.0f, 2.0f, 5.0f);  // the orbit centre and the cab anchor, one point
constexpr float kStartPitch = 30.0f;
constexpr float kStartFov = 50.0f;

// Setting a rotation normalises it, so copies agree to float precision, not bit for bit.
MATCHER_P(SameRotation, expected, "") { return std::abs(glm::dot(arg, expected)) > 1.0f - 1e-6f; }

// Angles compared along the shorter way round, so 359.9 is near 0.
float AngleGap(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

class OrbitCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::width = 1280;  // touch band 320 .. 960
    Screen::height = 720;
    Input::mouseActsAsTouch = true;
  }
  void TearDown() override { Engine::Get().Reset(); }

  static Transform* Anchor(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* g = Engine::Get().CreateObject(name);
    g->transform().SetPosition(position);
    g->transform().SetEulerAngles(euler);
    return &g->transform();
  }

  // The orbit centre and the cab anchor share a point, so the camera's look-at keeps the orbit's
  // own angles and every frame's pitch and yaw can be read back from the camera.
  void Build(CAMERA_MODE mode = CAMERA_MODE::FreeHand, glm::vec3 cameraEuler = {kStartPitch, 0.0f, 0.0f}) {
    Engine::Get().BeginBatch();
    freeHand = Anchor("FreeHandPos", kCentre, {20, 45, 0});
    driver = Anchor("DriverView", kCentre, {0, 90, 0});
    station = Anchor("StationView", {-7, 3, 40}, {5, 270, 0});
    GameObject* camObject = Engine::Get().CreateObject("Main Camera");
    camObject->transform().SetEulerAngles(cameraEuler);
    camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = kStartFov;
    orbit = camObject->AddComponent<CameraTouchMovementControl>();
    orbit->eCAMERAMODE = mode;
    orbit->_tFreeHandPos = freeHand;
    orbit->_tDriverView = driver;
    orbit->_tStationView = station;
    Engine::Get().EndBatch();
  }

  static void Frame() { Engine::Get().Frame(1.0f / 64.0f); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static void Push(const RawInputEvent& e) { InputSystem::Get().Push(e); }
  // A finger goes down at `from` (one frame), then moves by `by` (one more frame).
  static void Drag(glm::vec2 from, glm::vec2 by) {
    Push(RawInputEvent::FingerDown(kFinger, from));
    Frame();
    Push(RawInputEvent::FingerMove(kFinger, from + by));
    Frame();
  }

  Transform& cam() const { return orbit->transform(); }
  float pitch() const { return cam().EulerAngles().x; }
  float yaw() const { return cam().EulerAngles().y; }

  Transform* freeHand = nullptr;
  Transform* driver = nullptr;
  Transform* station = nullptr;
  Camera* camera = nullptr;
  CameraTouchMovementControl* orbit = nullptr;
};

TEST_F(OrbitCameraTest, FirstFrameTakesTheCamerasViewAndTargetsTheOrbitCentre) {
  Build();
  EXPECT_EQ(CameraTouchMovementControl::Instance, nullptr);
  Frame();
  EXPECT_EQ(CameraTouchMovementControl::Instance, orbit);
  EXPECT_EQ(orbit->target, freeHand);
  EXPECT_FLOAT_EQ(orbit->fieldOfView, kStartFov);
  EXPECT_NEAR(orbit->eulerAngle.x, kStartPitch, 1e-3f);
  // Orbiting: ten units from the centre, looking at it, at the camera's own pitch and yaw.
  EXPECT_NEAR(glm::length(cam().Position() - kCentre), 10.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(cam().Forward(), glm::normalize(kCentre - cam().Position())), 1.0f, 1e-5f);
  EXPECT_NEAR(pitch(), kStartPitch, 1e-3f);
  EXPECT_NEAR(AngleGap(yaw(), 0.0f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, kStartFov);

  Engine::Get().Destroy(&orbit->gameObject());
  Frame();
  EXPECT_EQ(CameraTouchMovementControl::Instance, nullptr);
}

struct BandCase {
  int width;
  float left, right;
};
class TouchBandTest : public OrbitCameraTest, public ::testing::WithParamInterface<BandCase> {};

// The band is the middle half of the screen, in whole pixels.
TEST_P(TouchBandTest, BandIsTheMiddleHalfInWholePixels) {
  Screen::width = GetParam().width;
  Build();
  Frame();
  EXPECT_EQ(orbit->touchLeftLimit, GetParam().left);
  EXPECT_EQ(orbit->touchRightLimit, GetParam().right);
}
INSTANTIATE_TEST_SUITE_P(Widths, TouchBandTest,
                         ::testing::Values(BandCase{1280, 320, 960}, BandCase{1283, 320, 963},
                                           BandCase{2401, 600, 1801}, BandCase{3, 0, 3}),
                         [](const auto& info) { return "Width" + std::to_string(info.param.width); });

TEST_F(OrbitCameraTest, FlickKeepsTurningTheYawSlowingByFivePercentPerFrame) {
  Build();
  Frame();
  Drag({640, 360}, {50, 0});
  // 50 px x 0.1 = 5 degrees per frame, decayed once in the same frame.
  EXPECT_TRUE(orbit->isSingleTouchEnabled);
  EXPECT_FLOAT_EQ(orbit->xDiff, 50.0f);
  EXPECT_NEAR(orbit->xOffset, 4.75f, 1e-5f);
  EXPECT_NEAR(yaw(), 4.75f, 1e-3f);
  Push(RawInputEvent::FingerUp(kFinger, {690, 360}));
  Frame();
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
  EXPECT_NEAR(yaw(), 4.75f + 4.5125f, 1e-3f);
  Frame();
  EXPECT_NEAR(yaw(), 4.75f + 4.5125f + 4.286875f, 1e-3f);
  EXPECT_NEAR(pitch(), kStartPitch, 1e-3f);
  EXPECT_NEAR(glm::length(cam().Position() - kCentre), 10.0f, 1e-3f);
}

TEST_F(OrbitCameraTest, VerticalFlickSlowsByATenthPerFrameAndMovementUnderAHundredthKeepsTheSpeed) {
  Build();
  Frame();
  Drag({640, 360}, {0, 20});  // dragging up lowers the pitch
  EXPECT_NEAR(orbit->yOffset, 1.8f, 1e-5f);
  EXPECT_NEAR(pitch(), kStartPitch - 1.8f, 1e-3f);
  Push(RawInputEvent::FingerMove(kFinger, {640.005f, 380.005f}));  // too small to count
  Frame();
  EXPECT_NEAR(orbit->yOffset, 1.62f, 1e-5f);
  EXPECT_NEAR(orbit->xOffset, 0.0f, 1e-6f);
  EXPECT_NEAR(pitch(), kStartPitch - 1.8f - 1.62f, 1e-3f);
}

struct PitchCase {
  const char* name;
  float dragY;
  float limit;
};
class PitchLimitTest : public OrbitCameraTest, public ::testing::WithParamInterface<PitchCase> {};

// However hard the flick, the pitch stays within 10 .. 80 degrees on every frame, and ends at
// the limit it was flicked towards.
TEST_P(PitchLimitTest, PitchNeverLeavesItsLimits) {
  Build();
  Frame();
  Drag({640, 360}, {30, GetParam().dragY});
  for (int i = 0; i < 40; ++i) {
    ASSERT_GE(pitch(), 10.0f - 1e-3f) << "frame " << i;
    ASSERT_LE(pitch(), 80.0f + 1e-3f) << "frame " << i;
    Frame();
  }
  EXPECT_NEAR(pitch(), GetParam().limit, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Flicks, PitchLimitTest,
                         ::testing::Values(PitchCase{"Up", 300, 10}, PitchCase{"Down", -300, 80},
                                           PitchCase{"SlowUpKeepsGoing", 40, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A camera authored looking slightly upwards reads as 350 degrees; it goes to the nearest limit.
TEST_F(OrbitCameraTest, CameraPitchedUpwardsStartsAtTheLowerLimit) {
  Build(CAMERA_MODE::FreeHand, {-10.0f, 0.0f, 0.0f});
  Frame();
  EXPECT_NEAR(pitch(), 10.0f, 1e-3f);
}

struct StrayDragCase {
  const char* name;
  glm::vec2 from, by;
};
class StrayDragTest : public OrbitCameraTest, public ::testing::WithParamInterface<StrayDragCase> {};

// Drags that begin in the left or right quarter (the band's edges included) do not turn the view.
TEST_P(StrayDragTest, DragStartingOutsideTheBandDoesNotTurn) {
  Build();
  Frame();
  Drag(GetParam().from, GetParam().by);
  Frame();
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
  EXPECT_FLOAT_EQ(orbit->xOffset, 0.0f);
  EXPECT_FLOAT_EQ(orbit->yOffset, 0.0f);
  EXPECT_NEAR(AngleGap(yaw(), 0.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(pitch(), kStartPitch, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Starts, StrayDragTest,
                         ::testing::Values(StrayDragCase{"LeftQuarter", {100, 360}, {300, 40}},
                                           StrayDragCase{"LeftEdge", {320, 360}, {100, 0}},
                                           StrayDragCase{"RightEdge", {960, 360}, {-100, 0}},
                                           StrayDragCase{"RightQuarter", {1200, 100}, {-400, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitCameraTest, FingerLeavingTheBandStopsTheDragForGood) {
  Build();
  Frame();
  Drag({640, 360}, {300, 0});  // to x 940, still inside
  ASSERT_TRUE(orbit->isSingleTouchEnabled);
  Push(RawInputEvent::FingerMove(kFinger, {1000, 360}));
  Frame();
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
  EXPECT_FLOAT_EQ(orbit->xDiff, 300.0f);  // the move out was not counted
  Push(RawInputEvent::FingerMove(kFinger, {700, 360}));  // back inside: not picked up again
  Frame();
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
  EXPECT_FLOAT_EQ(orbit->xDiff, 300.0f);
}

TEST_F(OrbitCameraTest, SecondFingerStopsTheTurnAndTheFingerLeftBehindDoesNotResumeIt) {
  Build();
  Frame();
  Drag({640, 360}, {10, 0});
  Push(RawInputEvent::FingerDown(kSecondFinger, {500, 300}));
  Frame();
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
  EXPECT_TRUE(orbit->isMultiTouchEnabled);
  Push(RawInputEvent::FingerUp(kSecondFinger, {500, 300}));
  Frame();
  Push(RawInputEvent::FingerMove(kFinger, {750, 360}));
  Frame();
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
  EXPECT_FALSE(orbit->isMultiTouchEnabled);
  EXPECT_FLOAT_EQ(orbit->xDiff, 10.0f);
}

class ZoomTest : public OrbitCameraTest {
 protected:
  // Two fingers go down `gap` pixels apart around the screen's middle, then move to `newGap`.
  void Pinch(float gap, float newGap, float y = 360.0f) {
    Push(RawInputEvent::FingerDown(kFinger, {640 - gap / 2, y}));
    Push(RawInputEvent::FingerDown(kSecondFinger, {640 + gap / 2, y}));
    Frame();
    Push(RawInputEvent::FingerMove(kFinger, {640 - newGap / 2, y}));
    Push(RawInputEvent::FingerMove(kSecondFinger, {640 + newGap / 2, y}));
    Frame();
  }
};

TEST_F(ZoomTest, SpreadingNarrowsTheViewAndKeepsZoomingSlowerEachFrame) {
  Build();
  Frame();
  Pinch(280, 380);  // 100 px apart more: -10 degrees, decayed once
  EXPECT_TRUE(orbit->isMultiTouchEnabled);
  EXPECT_NEAR(orbit->diffInMag, -9.0f, 1e-4f);
  EXPECT_NEAR(camera->fieldOfView, kStartFov - 9.0f, 1e-4f);
  Frame();  // fingers still: the zoom goes on
  EXPECT_NEAR(camera->fieldOfView, kStartFov - 9.0f - 8.1f, 1e-4f);
  EXPECT_FLOAT_EQ(orbit->fieldOfView, camera->fieldOfView);
  EXPECT_NEAR(glm::length(cam().Position() - kCentre), 10.0f, 1e-3f);  // zooming does not move it
}

struct ZoomCase {
  const char* name;
  float gap, newGap;
  float limit;
};
class ZoomLimitTest : public ZoomTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomLimitTest, FieldOfViewNeverLeavesItsLimits) {
  Build();
  Frame();
  Pinch(GetParam().gap, GetParam().newGap);
  for (int i = 0; i < 60; ++i) {
    ASSERT_GE(camera->fieldOfView, 25.0f) << "frame " << i;
    ASSERT_LE(camera->fieldOfView, 75.0f) << "frame " << i;
    Frame();
  }
  EXPECT_FLOAT_EQ(camera->fieldOfView, GetParam().limit);
}
INSTANTIATE_TEST_SUITE_P(Pinches, ZoomLimitTest,
                         ::testing::Values(ZoomCase{"FarApart", 20, 600, 25}, ZoomCase{"Together", 600, 10, 75},
                                           ZoomCase{"GentleSpreadCoasts", 200, 260, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, PinchWithAFingerOutsideTheBandDoesNotZoom) {
  Build();
  Frame();
  Pinch(600, 700);  // the fingers at x 290 and 990: both outside
  EXPECT_FALSE(orbit->isMultiTouchEnabled);
  Push(RawInputEvent::FingerMove(kFinger, {500, 360}));  // one inside, one still outside
  Frame();
  EXPECT_FALSE(orbit->isMultiTouchEnabled);
  EXPECT_FLOAT_EQ(orbit->diffInMag, 0.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, kStartFov);
}

struct CopiedViewCase {
  const char* name;
  CAMERA_MODE mode;
  bool clickButton;
  const char* anchor;  // what the camera copies
};
class CopiedViewTest : public OrbitCameraTest, public ::testing::WithParamInterface<CopiedViewCase> {};

// The cab and station modes copy their target at a field of view of 60 and ignore fingers and
// keys; until the camera button is pressed the target is still the orbit centre.
TEST_P(CopiedViewTest, CopiesTheTargetExactly) {
  const CopiedViewCase& c = GetParam();
  Build(c.mode);
  Frame();
  if (c.clickButton) orbit->OnChangeCameraButtonClick();
  Push(RawInputEvent::KeyPressed(KeyCode::W));
  Drag({640, 360}, {80, 40});
  Push(RawInputEvent::FingerDown(kSecondFinger, {700, 360}));  // and a spreading second finger
  Frame();
  Push(RawInputEvent::FingerMove(kSecondFinger, {900, 360}));
  Frame();
  Transform* anchor = &GameObject::Find(c.anchor)->transform();
  EXPECT_EQ(orbit->target, anchor);
  EXPECT_EQ(cam().Position(), anchor->Position());
  EXPECT_THAT(cam().Rotation(), SameRotation(anchor->Rotation()));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
  EXPECT_FALSE(orbit->isMultiTouchEnabled);
  EXPECT_EQ(freeHand->Position(), kCentre);  // W did not move anything
}
INSTANTIATE_TEST_SUITE_P(
    Modes, CopiedViewTest,
    ::testing::Values(CopiedViewCase{"DriverBeforeButton", CAMERA_MODE::DriverView, false, "FreeHandPos"},
                      CopiedViewCase{"Driver", CAMERA_MODE::DriverView, true, "DriverView"},
                      CopiedViewCase{"Station", CAMERA_MODE::StationView, true, "StationView"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitCameraTest, ButtonInTheOrbitJumpsToTheCentreAnchorAndResetsTheZoom) {
  Build();
  Frame();
  orbit->fieldOfView = 30.0f;
  orbit->target = station;
  orbit->OnChangeCameraButtonClick();
  EXPECT_EQ(orbit->target, freeHand);
  EXPECT_THAT(cam().Rotation(), SameRotation(freeHand->Rotation()));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  Frame();
  // The orbit goes on from the anchor's angles (pitch 20, yaw 45), and the zoom stays reset.
  EXPECT_NEAR(pitch(), 20.0f, 1e-3f);
  EXPECT_NEAR(yaw(), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(OrbitCameraTest, ButtonInOtherModesDoesNothing) {
  Build(CAMERA_MODE::CrashView);
  Frame();
  orbit->OnChangeCameraButtonClick();
  EXPECT_EQ(orbit->target, freeHand);
  EXPECT_FLOAT_EQ(camera->fieldOfView, kStartFov);
}

struct KeyCase {
  const char* name;
  std::vector<KeyCode> keys;
  float zPerFrame;
};
class TargetKeysTest : public OrbitCameraTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TargetKeysTest, HeldKeyMovesTheTargetAlongTheWorldForwardAxis) {
  Build();
  freeHand->SetEulerAngles({0, 90, 0});  // the anchor's own heading does not matter
  Frame();
  for (KeyCode k : GetParam().keys) Push(RawInputEvent::KeyPressed(k));
  Frames(5);
  EXPECT_NEAR(freeHand->Position().z, kCentre.z + 5 * GetParam().zPerFrame, 1e-4f);
  EXPECT_FLOAT_EQ(freeHand->Position().x, kCentre.x);
  EXPECT_FLOAT_EQ(freeHand->Position().y, kCentre.y);
}
INSTANTIATE_TEST_SUITE_P(Keys, TargetKeysTest,
                         ::testing::Values(KeyCase{"W", {KeyCode::W}, 0.1f}, KeyCase{"S", {KeyCode::S}, -0.1f},
                                           KeyCase{"BothWWins", {KeyCode::S, KeyCode::W}, 0.1f},
                                           KeyCase{"None", {KeyCode::A}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Resolves each reference by its object's name; collects errors.
struct NameContext : FieldContext {
  std::vector<std::string> errors;
  void Error(const std::string& message) override { errors.push_back(message); }
  void ResolveObject(const nlohmann::json& ref, std::function<void(GameObject*)> assign) override {
    assign(GameObject::Find(ref.get<std::string>()));
  }
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

TEST_F(OrbitCameraTest, SceneSetsEveryTuningValueAndAnchorByName) {
  Build();
  const TypeInfo* type = ComponentRegistry::Get().Find("CameraTouchMovementControl");
  ASSERT_NE(type, nullptr);
  const nlohmann::json values = {{"eCAMERAMODE", 2},          {"_tFreeHandPos", "StationView"},
                                 {"_tDriverView", "FreeHandPos"}, {"_tStationView", "DriverView"},
                                 {"response", 0.2},           {"yMinLimit", 5},
                                 {"yMaxLimit", 60},           {"zoomMinimum", 30},
                                 {"zoomMaximum", 70},         {"zoomResponse", 0.05},
                                 {"distance", 12}};
  NameContext context;
  for (const auto& [name, value] : values.items()) {
    const FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    field->set(*orbit, value, context);
  }
  EXPECT_TRUE(context.errors.empty());
  EXPECT_EQ(orbit->eCAMERAMODE, CAMERA_MODE::StationView);
  EXPECT_EQ(orbit->_tFreeHandPos, station);
  EXPECT_EQ(orbit->_tDriverView, freeHand);
  EXPECT_EQ(orbit->_tStationView, driver);
  EXPECT_FLOAT_EQ(orbit->response, 0.2f);
  EXPECT_FLOAT_EQ(orbit->yMinLimit, 5.0f);
  EXPECT_FLOAT_EQ(orbit->yMaxLimit, 60.0f);
  EXPECT_FLOAT_EQ(orbit->zoomMinimum, 30.0f);
  EXPECT_FLOAT_EQ(orbit->zoomMaximum, 70.0f);
  EXPECT_FLOAT_EQ(orbit->zoomResponse, 0.05f);
  EXPECT_FLOAT_EQ(orbit->distance, 12.0f);

  const MethodInfo* button = type->FindMethod("OnChangeCameraButtonClick");
  ASSERT_NE(button, nullptr);
  Frame();
  button->call(*orbit, "");
  EXPECT_EQ(orbit->target, driver);  // the station mode's anchor, as the scene named it
}

}  // namespace
