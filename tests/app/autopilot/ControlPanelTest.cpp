// The autopilot's hands: every action is a touch at the control's place on the screen, and the
// driving screen's own components react to it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autopilot/ControlPanel.h"
#include "level/GamePlayManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFixture.h"
#include "state/GlobalVariables.h"
#include "train/HornCheckScript.h"
#include "train/TrainBreakScript.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TrainKeyboardControls.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"

using autopilot::ControlPanel;

namespace {

// Builds the two sliders, the brake and the horn on one canvas and binds a ControlPanel to them.
// The tests never set a slider value or a level controller field themselves. They give the panel a
// command through Act, let the frame deliver the touch, and then read what the controls did to the
// sliders, to gm and to horn.
class ControlPanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::iCurrentLevel = 5;
    GamePlayManager::ResetStatics();
    // A static outlives the test that changed it, so it is cleared before any control is built, as
    // the game state and level above are.
    TrainBreakScript::waitForbreak = false;
    Canvas* canvas = MakeCanvas("GamePlayUICanvas");
    // The power lever: 0..1, 300 tall; the switch slider: -1..1, 200 wide. Both with handles.
    accel = MakeSlider("Accelerometer", Root(canvas), {1100, 100}, {60, 300}, Slider::Direction::BottomToTop, 0.0f, 1.0f);
    swipe = MakeSlider("DirectionChangeSlider", Root(canvas), {500, 40}, {200, 40}, Slider::Direction::LeftToRight, -1.0f, 1.0f);
    swipe->gameObject().AddComponent<TrainDirectionChangeController>();
    brake = MakeImage("Brake", Root(canvas), 950, 100, 100, 100)->gameObject().AddComponent<TrainBreakScript>();
    horn = MakeImage("Horn", Root(canvas), 950, 250, 100, 100)->gameObject().AddComponent<HornCheckScript>();
    // The level controller is present but not running: the controls only write its fields.
    gm = Engine::Get().CreateObject("GamePlayManager")->AddComponent<GamePlayManager>();
    gm->SetEnabled(false);
    gm->_gAccelSlider = accel;
    gm->_gDirectionChangeSlider = swipe;
    Frame();
    // The controls have been through one frame by now. Should the bind fail, the fatal assertion
    // makes gtest skip the test body, so no test runs with an unbound panel.
    ASSERT_TRUE(panel.Bind());
  }
  void TearDown() override {
    UiTest::TearDown();
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  }

  // The handle stretches across the slider and is 30 long in the direction of travel: 60 by 30 on
  // the power lever, 30 by 40 on the switch slider.
  Slider* MakeSlider(const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, Slider::Direction d,
                     float min, float max) {
    RectTransform* r = MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, at, size);
    r->gameObject().AddComponent<Image>();
    Slider* s = r->gameObject().AddComponent<Slider>();
    s->direction = d;
    s->minValue = min;
    s->maxValue = max;
    const bool vertical = d == Slider::Direction::BottomToTop;
    RectTransform* handle = MakeRect("Handle", &r->transform(), {0, 0}, vertical ? glm::vec2{1, 0} : glm::vec2{0, 1},
                                     {.5f, .5f}, {0, 0}, vertical ? glm::vec2{0, 30} : glm::vec2{30, 0});
    handle->gameObject().AddComponent<Image>();
    s->handleRect = handle;
    // The value comes after the range and the handle, so that 0 is judged against the right
    // limits: the bottom end for the 0..1 lever, the middle for the -1..1 switch slider.
    s->SetValue(0.0f);
    return s;
  }
  // One input phase: the panel acts, then the frame runs.
  template <class F>
  void Act(F&& action) {
    // Tick comes before the action, so a movement that takes several frames advances one step per
    // Act, and a new command starts in the same frame it is given. Leaving out the Tick would
    // strand a touch halfway.
    panel.Tick(InputSystem::Get());
    action(InputSystem::Get());
    Frame();
  }
  // Gives no new command but still ticks the panel, so fingers already down go on holding, moving
  // or lifting.
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Act([](InputSystem&) {});
  }

  ControlPanel panel;
  Slider* accel = nullptr;
  Slider* swipe = nullptr;
  TrainBreakScript* brake = nullptr;
  HornCheckScript* horn = nullptr;
  GamePlayManager* gm = nullptr;
};

// Walks one touch through its whole life: down on the handle, moved while held, clamped, and
// lifted. Only the first move needs an Idle before its value is checked, because that touch has to
// land first.
TEST_F(ControlPanelTest, TheAcceleratorFollowsAHeldFinger) {
  Act([&](InputSystem& in) { panel.SetAccelerator(in, 0.6f); });
  Idle(1);  // the finger went down on the handle, and moves in the frame after
  EXPECT_NEAR(accel->value(), 0.6f, 1e-3f);
  Act([&](InputSystem& in) { panel.SetAccelerator(in, 0.25f); });
  EXPECT_NEAR(accel->value(), 0.25f, 1e-3f) << "a held finger moves the value at once";
  Act([&](InputSystem& in) { panel.SetAccelerator(in, 7.0f); });
  EXPECT_FLOAT_EQ(accel->value(), 1.0f) << "clamped to the slider's range";
  Act([&](InputSystem& in) { panel.SetAccelerator(in, 0.0f); });
  // The lift takes frames of its own after the lever is brought to 0, so the touch count is read
  // only after two more.
  Idle(2);
  EXPECT_FLOAT_EQ(accel->value(), 0.0f);
  EXPECT_EQ(Input::touchCount(), 0) << "at 0 the finger lifts";
}

// The lever is raised to 0.5 first, so that its fall to 0 under the brake is a real change and not
// its resting value.
TEST_F(ControlPanelTest, BrakeAndHornActWhileHeld) {
  Act([&](InputSystem& in) { panel.SetAccelerator(in, 0.5f); });
  Idle(1);
  ASSERT_NEAR(accel->value(), 0.5f, 1e-3f);
  Act([&](InputSystem& in) { panel.HoldBrake(in, true); });
  EXPECT_TRUE(gm->mb_IsBreak);
  EXPECT_FLOAT_EQ(gm->f_DiffInSpeed, -1.0f);
  EXPECT_FLOAT_EQ(accel->value(), 0.0f) << "the brake button pulls the power lever back";
  Idle(3);
  EXPECT_TRUE(gm->mb_IsBreak) << "held";
  Act([&](InputSystem& in) { panel.HoldBrake(in, false); });
  EXPECT_FALSE(gm->mb_IsBreak);

  Act([&](InputSystem& in) { panel.HoldHorn(in, true); });
  EXPECT_TRUE(horn->isHornClick);
  Idle(2);
  EXPECT_TRUE(horn->isHornClick);
  Act([&](InputSystem& in) { panel.HoldHorn(in, false); });
  EXPECT_FALSE(horn->isHornClick);
}

TEST_F(ControlPanelTest, ASwipeReachesTheEndAndSpringsBack) {
  // Both directions share one scene, so the leftward pass also shows that the first swipe left
  // nothing behind that blocks or shifts the second.
  for (auto [side, end] : {std::pair{eDIRECTION_TO_CHANGE::Right, 1.0f}, std::pair{eDIRECTION_TO_CHANGE::Left, -1.0f}}) {
    const eDIRECTION_TO_CHANGE direction = side;  // the lambdas capture it; clang 14 cannot capture a binding
    float furthest = 0.0f;
    Act([&](InputSystem& in) { panel.Swipe(in, direction); });
    EXPECT_TRUE(panel.swiping());
    for (int i = 0; i < 4; ++i) {
      Act([&](InputSystem& in) {
        if (i == 0) panel.Swipe(in, direction);  // ignored while under way
      });
      // The slider is back at 0 before the loop ends, so the end value alone would hide the swipe.
      // The value furthest from 0 is kept with its sign: comparing magnitudes lets -1 win on the
      // leftward pass.
      if (std::abs(swipe->value()) > std::abs(furthest)) furthest = swipe->value();
    }
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(furthest, end);
    EXPECT_FLOAT_EQ(swipe->value(), 0.0f) << "the switch slider springs back when the finger lifts";
    EXPECT_FALSE(panel.swiping());
  }
}

TEST_F(ControlPanelTest, NothingIsPressedOutsideDrivingOrThroughACover) {
  GlobalVariables::mGameState = eGAME_STATE::Station;
  Act([&](InputSystem& in) { panel.HoldBrake(in, true); });
  EXPECT_FALSE(gm->mb_IsBreak) << "the brake button itself ignores presses outside driving";
  // Lifts the finger again, so that the popup case below starts with nothing held and its
  // brakeHeld check speaks for that press alone.
  Act([&](InputSystem& in) { panel.HoldBrake(in, false); });

  // A popup over the brake: a player's finger would hit the popup, so the panel does not press.
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Canvas* popup = MakeCanvas("PausePopUp", 5);
  // The panel image, 300 square from 900, 50, spans the 100 square brake placed at 950, 100, so no
  // part of the button is left to touch.
  MakeImage("Panel", Root(popup), 900, 50, 300, 300);
  Frame();
  Act([&](InputSystem& in) { panel.HoldBrake(in, true); });
  EXPECT_FALSE(gm->mb_IsBreak);
  // The flag on gm stayed false in the Station case as well, where the button did the refusing.
  // This line tells the two apart: here the panel itself holds nothing.
  EXPECT_FALSE(panel.brakeHeld());
}

}  // namespace

// The desktop keyboard works the same controls (the window adds TrainKeyboardControls to every
// driving scene).
namespace {

// Uses the same scene and checks, but input arrives as raw key events. Act is not used here, so
// the bound panel is never ticked and cannot be what moves the controls.
class KeyboardControlsTest : public ControlPanelTest {
 protected:
  void SetUp() override {
    ControlPanelTest::SetUp();
    Engine::Get().CreateObject("KeyboardControls")->AddComponent<TrainKeyboardControls>();
    Frame();
  }
  // Each call runs a frame of its own after pushing the event, which counts towards how long a key
  // has been held.
  static void Key(KeyCode k, bool down) {
    InputSystem::Get().Push(down ? RawInputEvent::KeyPressed(k) : RawInputEvent::KeyReleased(k));
    Frame();
  }
};

TEST_F(KeyboardControlsTest, KeysWorkTheDrivingControls) {
  // Up held for half the lever's travel time: half way up (frames of 1/60 s).
  Key(KeyCode::UpArrow, true);
  // Starts at 1 because the press already ran one frame: 1 + 44 = 45 frames, or 0.75 s of a 1.5 s
  // full travel. One frame moves the lever about 0.011, so the tolerance of 0.03 forgives a frame
  // or two at either end.
  for (int i = 1; i < 45; ++i) Frame();
  Key(KeyCode::UpArrow, false);
  EXPECT_NEAR(accel->value(), 0.5f, 0.03f);
  Key(KeyCode::DownArrow, true);
  // Far more than the 45 or so frames needed to come down from half way, so this also shows that
  // the lever stops at 0.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_FLOAT_EQ(accel->value(), 0.0f);
  Key(KeyCode::DownArrow, false);

  Key(KeyCode::Space, true);
  EXPECT_TRUE(gm->mb_IsBreak);
  Frame();
  EXPECT_TRUE(gm->mb_IsBreak) << "held with the key";
  Key(KeyCode::Space, false);
  EXPECT_FALSE(gm->mb_IsBreak);

  Key(KeyCode::H, true);
  EXPECT_TRUE(horn->isHornClick);
  Key(KeyCode::H, false);
  EXPECT_FALSE(horn->isHornClick);

  // The key takes the slider to its end within the frame of the press, unlike the panel's swipe,
  // which is spread over several frames.
  Key(KeyCode::RightArrow, true);
  EXPECT_FLOAT_EQ(swipe->value(), 1.0f);
  Key(KeyCode::RightArrow, false);
  EXPECT_FLOAT_EQ(swipe->value(), 0.0f) << "springs back";
  Key(KeyCode::LeftArrow, true);
  EXPECT_FLOAT_EQ(swipe->value(), -1.0f);
  Key(KeyCode::LeftArrow, false);
  EXPECT_FLOAT_EQ(swipe->value(), 0.0f);
}

TEST_F(KeyboardControlsTest, RTogglesTheDirectionOnceTheCountdownRuns) {
  TrainBreakScript* reverse = MakeImage("Reverse", &accel->transform().Parent()->gameObject().transform(), 800, 100, 80, 80)
                                  ->gameObject()
                                  .AddComponent<TrainBreakScript>();
  // Brake and reverse are the same component, and this flag is what sets the two apart here.
  reverse->isReverse = true;
  GameTimerHandler* timer = Engine::Get().CreateObject("Timer")->AddComponent<GameTimerHandler>();
  timer->UpdateTime(100);  // a running leg, or the countdown would fail the level at once
  timer->isStartUpdate = true;
  Frame();
  Key(KeyCode::R, true);
  Key(KeyCode::R, false);
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
  // A second full press is needed to turn back. The two toggles also leave the static direction at
  // 1.
  Key(KeyCode::R, true);
  Key(KeyCode::R, false);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
}

}  // namespace
