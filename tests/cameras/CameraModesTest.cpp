// The camera modes: the settings each mode applies, the static camera spots, and how each mode
// moves the camera every frame.
#include <cmath>
#include <optional>

#include "CameraRigFixture.h"

namespace {

using ::testing::Eq;

// One row of the mode table. An empty optional or a null target means that the mode must leave the
// rig's own value alone.
struct ModeCase {
  const char* name;
  e_CAMERA_MODE mode;
  const char* target;  // anchor name, or nullptr when the target is kept
  std::optional<float> distance, height;
  std::optional<glm::vec3> offset;
  std::optional<float> rotationDamping, heightDamping;
};

// Values the scene left in the rig before the mode change, so "kept" is visible.
constexpr float kSceneDistance = 7.0f, kSceneHeight = 6.0f, kSceneRot = 4.0f, kSceneHeightDamp = 9.0f;
// None of these values appears in the matching column of the table below, so a value the mode
// wrote can't pass for one it kept. A new row should hold to that.
const glm::vec3 kSceneOffset(1.0f, 2.0f, 3.0f);

class ModeSettingsTest : public CameraRigTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSettingsTest, AppliesTheModeTable) {
  const ModeCase& c = GetParam();
  Build();
  Frames(12);  // anchors found
  Transform* before = Anchor("SceneTarget", {0, 0, 0});
  rig->target = before;
  // No frame runs between here and the checks, so nothing but SetTargetForCameraToFollow gets to
  // change these settings.
  rig->distance = kSceneDistance;
  rig->height = kSceneHeight;
  rig->rotationOffSet = kSceneOffset;
  rig->rotationDamping = kSceneRot;
  rig->heightDamping = kSceneHeightDamp;
  // Both station rows use the same mode, and the row's name picks the platform side. Renaming
  // "StationRight" would therefore change what that row tests.
  level->mb_IsStationLeftSide = std::string(c.name) != "StationRight";

  // The mode is passed through this global, so it has to be set before the call.
  GlobalVariables::mCameraMode = c.mode;
  rig->SetTargetForCameraToFollow();

  if (c.target) {
    ASSERT_NE(rig->target, nullptr);
    EXPECT_EQ(rig->target->gameObject().name, c.target);
  } else {
    EXPECT_EQ(rig->target, before);
  }
  EXPECT_FLOAT_EQ(rig->distance, c.distance.value_or(kSceneDistance));
  // value_or falls back to the scene's number, so one line covers both a value that is set and one
  // that is kept.
  EXPECT_FLOAT_EQ(rig->height, c.height.value_or(kSceneHeight));
  EXPECT_THAT(rig->rotationOffSet, NearVec(c.offset.value_or(kSceneOffset)));
  EXPECT_FLOAT_EQ(rig->rotationDamping, c.rotationDamping.value_or(kSceneRot));
  EXPECT_FLOAT_EQ(rig->heightDamping, c.heightDamping.value_or(kSceneHeightDamp));
}

const glm::vec3 kZero(0.0f);
// The crash row expects the free-hand anchor because ModeSettingsTest places no
// "LevelFailedCameraView"; the next test places one and expects it as the target.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSettingsTest,
    ::testing::Values(
        ModeCase{"FreeHand", e_CAMERA_MODE::FreeHandView, "FreeHandDriverView", 10.0f, 3.5f, glm::vec3(0, 10, 0), 3.0f, 2.0f},
        ModeCase{"Driver", e_CAMERA_MODE::DriverView, "DriverView", 1.0f, 0.0f, kZero, 100.0f, 100.0f},
        ModeCase{"StationLeft", e_CAMERA_MODE::StationView, "StationViewLeft", 10.0f, 5.0f, {}, {}, {}},
        ModeCase{"StationRight", e_CAMERA_MODE::StationView, "StationViewRight", 10.0f, 5.0f, {}, {}, {}},
        ModeCase{"CrashWithoutCrashPoint", e_CAMERA_MODE::CrashView, "FreeHandDriverView", 5.0f, 5.0f, kZero, 1.0f, 2.0f},
        ModeCase{"TrainFull", e_CAMERA_MODE::TrainFullView, "TrainFullView", {}, {}, kZero, {}, {}},
        ModeCase{"LevelComplete", e_CAMERA_MODE::LevelCompleteView, nullptr, {}, {}, {}, {}, {}},
        ModeCase{"Bridge2", e_CAMERA_MODE::BridgeView_2, nullptr, {}, {}, {}, {}, {}},
        ModeCase{"Initial", e_CAMERA_MODE::InitialView, nullptr, {}, {}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(CameraRigTest, CrashViewCirclesTheCrashPointAQuarterDegreePerFrame) {
  Build();
  SkipOpening();
  // Placed before the mode change, because SetTargetForCameraToFollow must already find it when it
  // picks the target.
  Transform* crash = Anchor("LevelFailedCameraView", {30, 0, 30}, {0, 45, 0});
  GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView;
  rig->SetTargetForCameraToFollow();
  EXPECT_EQ(rig->target, crash);
  EXPECT_EQ(rig->_tLevelFailedView, crash);
  Frames(8);
  // Eight frames at 0.25 degrees each, counted from the zero offset that the crash view applies.
  EXPECT_FLOAT_EQ(rig->rotationOffSet.y, 2.0f);
}

TEST_F(CameraRigTest, DriverViewJumpsToTheCabAtOnce) {
  Build();
  SkipOpening();
  GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
  rig->SetTargetForCameraToFollow();
  // Checked before any frame has run, so the jump must come from SetTargetForCameraToFollow and
  // not from the follow motion.
  EXPECT_THAT(cam().Position(), NearVec(driver->Position()));
  EXPECT_THAT(cam().Rotation(), SameRotation(driver->Rotation()));
  // Following with damping 100 snaps: one unit behind the cab anchor (it faces +x), level with
  // it, looking along the train.
  Frame();
  // Damping 100 times a 1/64 s frame is about 1.56, more than a whole step. The camera must land
  // on the wanted pose and not overshoot it.
  EXPECT_THAT(cam().Position(), NearVec(driver->Position() + glm::vec3(-1, 0, 0)));
  EXPECT_THAT(cam().Forward(), NearVec(glm::vec3(1, 0, 0)));
}

TEST_F(CameraRigTest, StaticSpots) {
  Build();
  SkipOpening();
  rig->distance = kSceneDistance;
  Transform* placement = Anchor("SomePlacement", {1, 2, 3});

  // SetCameraToStatic takes the mode as an argument and writes the global itself, so the test
  // doesn't set it first.
  rig->SetCameraToStatic(placement, e_CAMERA_MODE::BridgeView_1);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::BridgeView_1);
  EXPECT_EQ(rig->target, bridge);  // the scene's bridge anchor, not the given transform
  EXPECT_THAT(rig->rotationOffSet, NearVec(kZero));
  EXPECT_FLOAT_EQ(rig->rotationDamping, 1.0f);
  EXPECT_FLOAT_EQ(rig->heightDamping, 3.0f);
  EXPECT_FLOAT_EQ(rig->distance, kSceneDistance);

  rig->SetCameraToStatic(nullptr, e_CAMERA_MODE::DriverView);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
  EXPECT_EQ(rig->target, driver);
  EXPECT_FLOAT_EQ(rig->distance, 1.0f);
  EXPECT_FLOAT_EQ(rig->rotationDamping, 100.0f);
  // No frame has run since the call, so the driver view must place the camera at once here too.
  EXPECT_THAT(cam().Position(), NearVec(driver->Position()));

  rig->SetCameraToStatic(placement, e_CAMERA_MODE::FrontView);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FrontView);
  EXPECT_EQ(rig->target, driver);
  EXPECT_FLOAT_EQ(rig->distance, 1.0f);
}

TEST_F(CameraRigTest, BridgeViewSitsOnTheAnchorAndTurnsTowardsItsRotation) {
  Build();
  SkipOpening();
  // Taken before the mode change, as the starting point for the expected slerp.
  const glm::quat start = cam().Rotation();
  rig->SetCameraToStatic(nullptr, e_CAMERA_MODE::BridgeView_1);
  Frame();
  EXPECT_THAT(cam().Position(), NearVec(bridge->Position()));
  // One frame of damping 1 turns it 1/64 of the way.
  EXPECT_THAT(cam().Rotation(), SameRotation(glm::slerp(start, bridge->Rotation(), kStep)));
  // Turning 1/64 of the remaining way per frame leaves (63/64)^640, about 0.00004 of the angle,
  // after these 640 frames.
  Frames(64 * 10);
  EXPECT_THAT(cam().Rotation(), SameRotation(bridge->Rotation()));
}

TEST_F(CameraRigTest, StationAndWholeTrainViewsCopyTheirAnchorEveryFrame) {
  Build();
  SkipOpening();
  level->mb_IsStationLeftSide = false;
  for (auto [mode, anchor] : {std::pair{e_CAMERA_MODE::StationView, stationRight},
                              std::pair{e_CAMERA_MODE::TrainFullView, trainFull}}) {
    GlobalVariables::mCameraMode = mode;
    rig->SetTargetForCameraToFollow();
    for (int i = 0; i < 3; ++i) {
      // The anchor moves and turns before every frame, so a camera that copied it once, or eased
      // towards it, would fall behind.
      anchor->SetPosition(anchor->Position() + glm::vec3(0.5f, 0, 2));
      anchor->SetEulerAngles(anchor->EulerAngles() + glm::vec3(0, 7, 0));
      Frame();
      // Compared exactly, because these views copy the position without damping.
      EXPECT_EQ(cam().Position(), anchor->Position());
      EXPECT_THAT(cam().Rotation(), SameRotation(anchor->Rotation()));
    }
  }
}

TEST_F(CameraRigTest, ModesWithoutMotionLeaveTheCameraWhereItIs) {
  Build();
  SkipOpening();
  for (e_CAMERA_MODE mode : {e_CAMERA_MODE::LevelCompleteView, e_CAMERA_MODE::FrontView, e_CAMERA_MODE::BridgeView_2,
                             e_CAMERA_MODE::InitialView}) {
    GlobalVariables::mCameraMode = mode;
    const glm::vec3 at = cam().Position();
    // Only the mode is changed in this loop, not the target. Moving the free view's anchor would
    // therefore show up as camera motion if a mode still followed it.
    freeHand->SetPosition(freeHand->Position() + glm::vec3(5, 0, 0));
    Frames(3);
    EXPECT_EQ(cam().Position(), at) << static_cast<int>(mode);
  }
}

// Follow: height and yaw approach their wanted values by damping x frame time.
TEST_F(CameraRigTest, FollowDampsHeightAndYawByFrameTime) {
  Build();
  SkipOpening();
  // The free view: 10 behind, 3.5 above, 10 degrees round; put the camera somewhere else.
  cam().SetPosition({0, 20, -10});
  cam().SetEulerAngles({0, 0, 0});
  // The offset is subtracted from the target's yaw: 0 - (-40) = 40.
  rig->rotationOffSet = glm::vec3(0, -40, 0);  // wanted yaw 40 (target faces 0)
  Frame();
  // The wanted height is the target's 1 plus 3.5, so 4.5. Of the 15.5 to go, 2/64 is covered in
  // one frame: 20 - 0.484 = 19.516.
  const float newHeight = 20.0f + (1.0f + 3.5f - 20.0f) * 2.0f * kStep;
  // 3/64 of 40 degrees is 1.875 degrees. The camera then stands 10 units behind the target along
  // that yaw, which gives the sine and cosine below.
  const float newYaw = glm::radians(40.0f * 3.0f * kStep);
  EXPECT_NEAR(cam().Position().y, newHeight, 1e-4f);
  EXPECT_NEAR(cam().Position().x, -10.0f * std::sin(newYaw), 1e-4f);
  EXPECT_NEAR(cam().Position().z, -10.0f * std::cos(newYaw), 1e-4f);
  // It looks at the target.
  EXPECT_THAT(cam().Forward(), NearVec(glm::normalize(freeHand->Position() - cam().Position())));
}

TEST_F(CameraRigTest, FollowTurnsTheShortWayRound) {
  Build();
  SkipOpening();
  cam().SetEulerAngles({0, 10, 0});
  rig->rotationOffSet = glm::vec3(0, 10, 0);  // wanted yaw -10 (350): 20 degrees away through 0
  rig->rotationDamping = 32.0f;                // half way in one frame
  Frame();
  EXPECT_NEAR(cam().Position().x, 0.0f, 1e-4f);
  // Half way from 10 to -10 is yaw 0, straight behind the target. The long way round would pass
  // through 180 and put the camera at z = +10, with x still 0, so it is z that tells the two
  // apart.
  EXPECT_NEAR(cam().Position().z, -10.0f, 1e-4f);
}

}  // namespace
