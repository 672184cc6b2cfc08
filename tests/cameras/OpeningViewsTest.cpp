// The rig's first frame and the opening fly-by that hands the level over to driving.
#include "CameraRigFixture.h"

namespace {

TEST_F(CameraRigTest, FirstFrameEntersInitialDelayAndPreparesTheViews) {
  Build();
  Frame();
  EXPECT_EQ(CameraSmoothFollowWithRotation::Instance, rig);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::InitialView);
  EXPECT_THAT(rig->_arrInitialViewList, ::testing::ElementsAre(pos[1], pos[2], pos[3]));

  for (int layer = 0; layer < 32; ++layer) {
    const float expected = (layer >= 8 && layer <= 11) ? 200.0f : 0.0f;
    EXPECT_EQ(camera->layerCullDistances[static_cast<std::size_t>(layer)], expected) << "layer " << layer;
  }

  // A 1280 x 720 screen: left tenth, right ninth, bottom eighth and top tenth are margins.
  EXPECT_FLOAT_EQ(rig->XTouchSwipeLowerLimit, 128.0f);
  EXPECT_FLOAT_EQ(rig->XTouchSwipeHighrLimit, 1280.0f - 1280.0f / 9.0f);
  EXPECT_FLOAT_EQ(rig->YTouchSwipeLowerLimit, 90.0f);
  EXPECT_FLOAT_EQ(rig->YTouchSwipeHigherLimit, 648.0f);

  // The anchors are looked up a tenth of a second later (they sit on the train, made on the
  // level controller's first frame).
  EXPECT_EQ(rig->_tFreeHandView, nullptr);
  Frames(12);
  EXPECT_EQ(rig->_tDriverView, driver);
  EXPECT_EQ(rig->_tFreeHandView, freeHand);
  EXPECT_EQ(rig->_tBridgeView1, bridge);
  EXPECT_EQ(rig->_tTrainFullView, trainFull);
}

// The frame (1-based, 64 per second) on which the camera shows each opening view, with the
// default one second per view and the last one held for 1.5 s.
TEST_F(CameraRigTest, OpeningViewsFollowEachOtherAndEndAfterThreeAndAHalfSeconds) {
  Build();
  struct Step {
    int frame;
    int view;
  };
  const Step steps[] = {{1, 1}, {64, 1}, {65, 2}, {128, 2}, {129, 3}, {224, 3}};
  int frame = 0;
  for (const Step& s : steps) {
    while (frame < s.frame) {
      Frame();
      ++frame;
    }
    EXPECT_THAT(cam().Position(), NearVec(pos[s.view]->Position())) << "frame " << s.frame;
    EXPECT_THAT(cam().Rotation(), SameRotation(pos[s.view]->Rotation())) << "frame " << s.frame;
    if (s.frame < 224) {
      EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay) << "frame " << s.frame;
    }
  }
  // Frame 224 ends 3.5 s of game time: driving starts and the free view takes over.
  EXPECT_FLOAT_EQ(rig->mf_TargetTimerForCameraChange, 1.5f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FreeHandView);
  EXPECT_EQ(rig->target, freeHand);
  EXPECT_FLOAT_EQ(rig->distance, 10.0f);
}

TEST_F(CameraRigTest, DoorsCloseAsTheLastViewBegins) {
  Build();
  Frames(127);
  EXPECT_FLOAT_EQ(door->transform().LocalPosition().x, 0.0f);
  Frame();  // frame 128 switches to the third view and closes the doors (0.5 s movement)
  Frames(32);
  // The left front leaf closes by moving in along local x by the opening offset.
  EXPECT_NEAR(door->transform().LocalPosition().x, 1.0f, 1e-4f);
}

TEST_F(CameraRigTest, OpeningViewsRunOnGameTime) {
  Build();
  Time::timeScale = 0.5f;
  Frames(447);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  Frame();  // 448 frames of 1/128 s of game time each
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(CameraRigTest, LongerOpeningRespectsTheViewCountAndTheSceneTimer) {
  Build(4);
  rig->mf_TargetTimerForCameraChange = 0.5f;
  // Views of 0.5, 0.5, 0.5 and 0.75 s: 2.25 s = 144 frames.
  Frames(143);
  EXPECT_THAT(cam().Position(), NearVec(pos[4]->Position()));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  Frame();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(CameraRigTest, MissingOpeningViewKeepsTheTimingAndLeavesTheCameraInPlace) {
  Build(2);
  rig->totalInitalViews = 3;  // the scene has no "Pos3"
  Frames(128);
  EXPECT_THAT(cam().Position(), NearVec(pos[2]->Position()));
  ASSERT_EQ(rig->_arrInitialViewList.size(), 3u);
  EXPECT_EQ(rig->_arrInitialViewList[2], nullptr);
  Frames(95);
  EXPECT_THAT(cam().Position(), NearVec(pos[2]->Position()));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  Frame();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

}  // namespace
