// Dragging: the free view's turn and height, the drag region's margins, and the cab look-around.
#include "CameraRigFixture.h"

namespace {

constexpr std::int64_t kFinger = 7;

class CameraDragTest : public CameraRigTest {
 protected:
  void SetUp() override {
    CameraRigTest::SetUp();
    Build();
    SkipOpening();
  }
  // A finger goes down at `from` (one frame), then moves by `by` (one more frame).
  void Drag(glm::vec2 from, glm::vec2 by) {
    Push(RawInputEvent::FingerDown(kFinger, from));
    Frame();
    Push(RawInputEvent::FingerMove(kFinger, from + by));
    Frame();
  }
  void Lift(glm::vec2 at) {
    Push(RawInputEvent::FingerUp(kFinger, at));
    Frame();
  }
};

TEST_F(CameraDragTest, FreeViewFlickKeepsTurningAndSlowsByATenthPerFrame) {
  ASSERT_FLOAT_EQ(rig->rotationOffSet.y, 10.0f);
  Drag({640, 360}, {50, 0});
  // 50 px x 0.1 = 5 degrees, decayed once in the same frame.
  EXPECT_FLOAT_EQ(rig->xDiff, 50.0f);
  EXPECT_NEAR(rig->xOffset, 4.5f, 1e-5f);
  EXPECT_NEAR(rig->rotationOffSet.y, 10.0f - 4.5f, 1e-4f);
  Frame();  // finger held still: the turn goes on, slower
  EXPECT_NEAR(rig->rotationOffSet.y, 10.0f - 4.5f - 4.05f, 1e-4f);
  Lift({690, 360});
  EXPECT_FALSE(rig->isSingleTouch);
  EXPECT_NEAR(rig->rotationOffSet.y, 10.0f - 4.5f - 4.05f - 3.645f, 1e-4f);
}

struct HeightCase {
  float dragY;
  float height;
};
class FreeViewHeightTest : public CameraDragTest, public ::testing::WithParamInterface<HeightCase> {};

// Dragging up lowers the view, dragging down raises it, always between 3.5 and 10.
TEST_P(FreeViewHeightTest, DragChangesHeightWithinItsBand) {
  rig->height = 6.0f;
  Drag({640, 300}, {0, GetParam().dragY});
  EXPECT_NEAR(rig->height, GetParam().height, 1e-4f);
}
INSTANTIATE_TEST_SUITE_P(Heights, FreeViewHeightTest,
                         ::testing::Values(HeightCase{20, 6.0f - 1.8f}, HeightCase{-20, 6.0f + 1.8f},
                                           HeightCase{100, 3.5f}, HeightCase{-100, 10.0f}));

class DragMarginTest : public CameraDragTest, public ::testing::WithParamInterface<glm::vec2> {};

// Drags that begin in the left tenth, right ninth, bottom eighth or top tenth do not turn the view.
TEST_P(DragMarginTest, DragStartingInTheMarginDoesNotTurnTheFreeView) {
  Drag(GetParam(), {60, 40});
  Frame();
  EXPECT_FALSE(rig->isSingleTouch);
  EXPECT_FLOAT_EQ(rig->rotationOffSet.y, 10.0f);
  EXPECT_FLOAT_EQ(rig->height, 3.5f);
}
INSTANTIATE_TEST_SUITE_P(Margins, DragMarginTest,
                         ::testing::Values(glm::vec2(100, 360), glm::vec2(128, 360), glm::vec2(1140, 360),
                                           glm::vec2(640, 80), glm::vec2(640, 90), glm::vec2(640, 660)));

TEST_F(CameraDragTest, SecondFingerEndsTheFreeViewDrag) {
  Push(RawInputEvent::FingerDown(kFinger, {640, 360}));
  Frame();
  EXPECT_TRUE(rig->isSingleTouch);
  Push(RawInputEvent::FingerDown(kFinger + 1, {300, 300}));
  Frame();
  EXPECT_FALSE(rig->isSingleTouch);
  Push(RawInputEvent::FingerMove(kFinger, {740, 360}));
  Frame();
  EXPECT_FLOAT_EQ(rig->rotationOffSet.y, 10.0f);
}

TEST_F(CameraDragTest, CabLookAroundFollowsTheFingerWithinTwentyDegreesAndSpringsBack) {
  GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
  rig->SetTargetForCameraToFollow();

  Drag({400, 360}, {100, 0});  // 10 px per degree
  EXPECT_TRUE(rig->_bIsTouch);
  EXPECT_THAT(rig->rotationOffSet, NearVec(glm::vec3(10, 10, 0)));
  // Damping 100 snaps: the cab view is turned by the full offset (the cab faces 90 degrees).
  EXPECT_NEAR(cam().EulerAngles().y, 80.0f, 1e-3f);

  Push(RawInputEvent::FingerMove(kFinger, {1000, 360}));  // 60 degrees asked, 20 given
  Frame();
  EXPECT_THAT(rig->rotationOffSet, NearVec(glm::vec3(60, 20, 0)));

  Push(RawInputEvent::FingerMove(kFinger, {1250, 360}));  // outside the region: ignored
  Frame();
  EXPECT_THAT(rig->rotationOffSet, NearVec(glm::vec3(60, 20, 0)));
  EXPECT_THAT(rig->_currentTouchPoint, NearVec(glm::vec3(1000, 360, 0)));

  Lift({1250, 360});
  EXPECT_FALSE(rig->_bIsTouch);
  EXPECT_THAT(rig->rotationOffSet, NearVec(glm::vec3(0.0f)));
  EXPECT_NEAR(cam().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(CameraDragTest, CabLookAroundCountsTheRegionBoundsAsInside) {
  GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
  rig->SetTargetForCameraToFollow();
  Drag({400, 360}, {0, 0});
  Push(RawInputEvent::FingerMove(kFinger, {rig->XTouchSwipeLowerLimit, rig->YTouchSwipeHigherLimit}));
  Frame();
  EXPECT_NEAR(rig->rotationOffSet.y, -20.0f, 1e-4f);  // (128 - 400) / 10, limited
}

}  // namespace
