/*
 * Calls the pointer handlers of the driver's controls directly and checks what they leave in the
 * play manager, the accelerator slider and the static level flags. Brake and reverse are the same
 * component; its isReverse flag decides which of the two a press performs. A press or release
 * takes effect inside the handler, so frames are run only where time counts: the start-up work,
 * the half-second brake and the horn's repeated report. The second fixture adds a recording audio
 * backend and a sound controller, then checks that the brake and horn sources follow the same
 * presses.
 */
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "support/Scratch.h"
#include "TrainTestSupport.h"
#include "audio/SoundController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "level/GameTimerHandler.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "train/HornCheckScript.h"
#include "train/TrainDirectionChangeController.h"

class DriverControlsTest : public TrainTest {
 protected:
  void SetUp() override {
    TrainTest::SetUp();
    gm = Manager();
    accel = Engine::Get().CreateObject("Accelerometer")->AddComponent<Slider>();
    // The tests store up to 3 in this slider, so its maximum must lie above that; one test lowers
    // it to see the cap.
    accel->maxValue = 5.0f;
    gm->_gAccelSlider = accel;
    GameObject* t = Engine::Get().CreateObject("Timer");
    timer = t->AddComponent<GameTimerHandler>();
    timer->SetEnabled(false);  // only its flag matters here
    forwardFace = std::make_shared<Sprite>();
    reverseFace = std::make_shared<Sprite>();
    brake = Engine::Get().CreateObject("Break")->AddComponent<TrainBreakScript>();
    GameObject* r = Engine::Get().CreateObject("Reverse");
    reverseImage = r->AddComponent<Image>();
    reverse = r->AddComponent<TrainBreakScript>();
    reverse->isReverse = true;
    // The order matters: the reverse face is entry 0 and the forward face entry 1, and the tests
    // expect the second one while TrainDirection is 1.
    reverse->ReverseButtons = {reverseFace, forwardFace};
    indication = Engine::Get().CreateObject("ReverseIndication");
    // Starts hidden, so finding it active later proves that a press into reverse showed it.
    indication->SetActive(false);
    reverse->reverseIndication = indication;
    // The start-up work of the buttons runs in this frame and puts up the forward face, so faces,
    // image and indication must all be assigned before it.
    Frames(1);
  }
  // Goes straight to the handler with default event data; no screen position or hit test is
  // involved.
  static void Press(TrainBreakScript* b) { b->OnPointerDown(PointerEventData{}); }
  static void Release(TrainBreakScript* b) { b->OnPointerUp(PointerEventData{}); }

  GamePlayManager* gm = nullptr;
  Slider* accel = nullptr;
  GameTimerHandler* timer = nullptr;
  TrainBreakScript* brake = nullptr;
  TrainBreakScript* reverse = nullptr;
  Image* reverseImage = nullptr;
  GameObject* indication = nullptr;
  // The sprites are empty and are told apart by address alone, which is what the comparisons of
  // shared pointers check.
  std::shared_ptr<Sprite> forwardFace, reverseFace;
};

TEST_F(DriverControlsTest, FirstFrameDrivesForwardsWithTheForwardFace) {
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_EQ(reverseImage->sprite, forwardFace);
  EXPECT_FALSE(TrainBreakScript::waitForbreak);
}

TEST_F(DriverControlsTest, BrakeActsExactlyWhileHeld) {
  accel->SetValue(2.0f);
  // Starts away from -1 so that the value written by the brake is visible.
  gm->f_DiffInSpeed = 2.0f;
  Press(brake);
  EXPECT_TRUE(gm->mb_IsBreak);
  EXPECT_EQ(gm->f_DiffInSpeed, -1.0f);
  EXPECT_EQ(accel->value(), 0.0f);
  Release(brake);
  EXPECT_FALSE(gm->mb_IsBreak);
}

TEST_F(DriverControlsTest, BrakeIgnoredOutsideGamePlayButReleaseStillClears) {
  for (eGAME_STATE s : {eGAME_STATE::Pause, eGAME_STATE::Station, eGAME_STATE::LevelComplete, eGAME_STATE::LevelFailed}) {
    GlobalVariables::mGameState = s;
    accel->SetValue(2.0f);
    // Set again for each state, because the release in the previous round cleared it.
    gm->mb_IsBreak = true;  // as if held when the state changed
    Press(brake);
    // The untouched 2 shows that the press was ignored; an accepted one sets the slider to 0.
    EXPECT_EQ(accel->value(), 2.0f);
    Release(brake);
    EXPECT_FALSE(gm->mb_IsBreak) << static_cast<int>(s);
  }
}

// With the tutorial on, a press counts only in the Break step. It leaves a speed difference of 0,
// not the -1 of an ordinary press, and moves the step on to Reverse.
TEST_F(DriverControlsTest, TutorialBrakeWorksOnlyInItsStepAndMovesOnToReversing) {
  gm->IsInstructionAvlaiable = true;
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::Accelration;
  accel->SetValue(2.0f);
  Press(brake);
  EXPECT_FALSE(gm->mb_IsBreak);
  EXPECT_EQ(accel->value(), 2.0f);
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::Break;
  Press(brake);
  EXPECT_TRUE(gm->mb_IsBreak);
  EXPECT_EQ(gm->f_DiffInSpeed, 0.0f);
  EXPECT_EQ(accel->value(), 0.0f);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Reverse);
}

// Level 3 drops the tutorial flag first and then brakes normally: the Accelration step would
// otherwise block the press, and -1 is the ordinary brake value.
TEST_F(DriverControlsTest, OnLevelThreeTheBrakeEndsAnyTutorialFlag) {
  GlobalVariables::iCurrentLevel = 3;
  gm->IsInstructionAvlaiable = true;
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::Accelration;
  Press(brake);
  EXPECT_FALSE(gm->IsInstructionAvlaiable);
  EXPECT_TRUE(gm->mb_IsBreak);
  EXPECT_EQ(gm->f_DiffInSpeed, -1.0f);
}

TEST_F(DriverControlsTest, ReverseWaitsForTheCountdown) {
  timer->isStartUpdate = false;
  Press(reverse);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(gm->mb_IsBreak);
}

TEST_F(DriverControlsTest, ReverseBrakesWhileHeldAndBackToForwardsBrakesHalfASecond) {
  timer->isStartUpdate = true;
  // Set beforehand so that the press into reverse can be seen to clear it.
  LevelEnabler::ReverseDone = true;
  Press(reverse);
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  EXPECT_TRUE(gm->mb_IsBreak);
  EXPECT_EQ(accel->value(), 3.0f);
  EXPECT_EQ(reverseImage->sprite, reverseFace);
  EXPECT_TRUE(indication->activeSelf());
  Release(reverse);
  EXPECT_FALSE(gm->mb_IsBreak);

  // The second press turns back to forwards. It holds the slider at 0.1 and raises waitForbreak,
  // and while that flag is up a release no longer clears the brake.
  Press(reverse);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(indication->activeSelf());
  EXPECT_EQ(reverseImage->sprite, forwardFace);
  EXPECT_TRUE(TrainBreakScript::waitForbreak);
  EXPECT_TRUE(gm->mb_IsBreak);
  EXPECT_FLOAT_EQ(accel->value(), 0.1f);
  Release(reverse);  // within the half second: the brake stays on
  EXPECT_TRUE(gm->mb_IsBreak);
  Frames(20);  // 0.4 s
  EXPECT_TRUE(gm->mb_IsBreak);
  // 26 frames in all make 0.52 s, just past the half second; the brake then lets go by itself and
  // the slider returns to 3.
  Frames(6);
  EXPECT_FALSE(gm->mb_IsBreak);
  EXPECT_FALSE(TrainBreakScript::waitForbreak);
  EXPECT_EQ(accel->value(), 3.0f);
}

TEST_F(DriverControlsTest, AcceleratorBelowThreeStoresItsMaximum) {
  timer->isStartUpdate = true;
  accel->maxValue = 1.0f;
  Press(reverse);
  EXPECT_EQ(accel->value(), 1.0f);
}

// Each payment is 250 points and clears mb_HornEnabled, so five held frames pay 250 and not 1250.
// Only a new OnResetHornBool(true) allows another payment, and only while the horn is held.
TEST_F(DriverControlsTest, HornReportsEveryFrameWhileHeldAndPaysOncePerZone) {
  auto* horn = Engine::Get().CreateObject("Horn")->AddComponent<HornCheckScript>();
  gm->OnResetHornBool(true);
  horn->OnPointerDown(PointerEventData{});
  EXPECT_TRUE(horn->isHornClick);
  Frames(5);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 250);
  EXPECT_FALSE(gm->mb_HornEnabled);
  gm->OnResetHornBool(true);  // the next zone, horn still held
  Frames(1);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 500);
  horn->OnPointerUp(PointerEventData{});
  EXPECT_FALSE(horn->isHornClick);
  gm->OnResetHornBool(true);
  Frames(3);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 500);
}

TEST_F(DriverControlsTest, SwitchSliderSpringsBackOnRelease) {
  GameObject* g = Engine::Get().CreateObject("DirectionChangeSlider");
  auto* slider = g->AddComponent<Slider>();
  // The range has to reach below zero for the slider to hold -0.8.
  slider->minValue = -1.0f;
  auto* spring = g->AddComponent<TrainDirectionChangeController>();
  slider->SetValue(-0.8f);
  spring->OnPointerUp(PointerEventData{});
  EXPECT_EQ(slider->value(), 0.0f);
}

// The controls' sounds, through the scene's sound controller on the recording backend.
class DriverControlSoundsTest : public DriverControlsTest {
 protected:
  // The preference store and the recorder are in place before the base scene is built, and the
  // sound controller comes last.
  void SetUp() override {
    PlayerPrefs::Open((dir_ / "prefs.sqlite").string());
    Audio::UseRecorder();
    DriverControlsTest::SetUp();
    // The batch stays open until the controller's sources and clips are all filled in.
    Engine::Get().BeginBatch();
    sound = Engine::Get().CreateObject("SoundController")->AddComponent<SoundController>();
    // Addresses of the controller's fields, paired by index with the names below; both lists and
    // the loop bound of 8 must change together.
    AudioSource** sources[] = {&sound->_ButtonSource, &sound->_ButtonSource2, &sound->_HornSource,
                               &sound->_BreakSource,  &sound->_BGSource,      &sound->_TrainSource,
                               &sound->_LevelFailed,  &sound->_LevelCompleted};
    const char* names[] = {"ButtonSource", "ButtonSource2", "HornSource", "BreakSource",
                           "BGSource",     "TrainSource",   "LevelFailed", "LevelCompleted"};
    for (int i = 0; i < 8; ++i) {
      *sources[i] = Engine::Get().CreateObject(names[i])->AddComponent<AudioSource>();
      (*sources[i])->playOnAwake = false;
    }
    sound->_HornSource->clip = AudioClips::Get("horn");
    sound->_BreakSource->clip = AudioClips::Get("brake");
    // Looped so that the sound cannot run out while the brake is held.
    sound->_BreakSource->loop = true;
    Engine::Get().EndBatch();
  }
  // Undoes SetUp in reverse: the scene goes first, then the store it was built on.
  void TearDown() override {
    DriverControlsTest::TearDown();
    PlayerPrefs::Close();
  }
  SoundController* sound = nullptr;
  // Must be declared before dir_, which binds to its path, since members are initialised in
  // declaration order. It is destroyed only after TearDown has closed the store.
  testsupport::TempDir scratch_;  // the store lives here; removed with the fixture
  const std::filesystem::path& dir_ = scratch_.path();
};

TEST_F(DriverControlSoundsTest, BrakeSoundsWhileAppliedAndStopsOnEveryRelease) {
  Press(brake);
  EXPECT_TRUE(sound->_BreakSource->isPlaying());
  EXPECT_TRUE(GamePlayManager::goingSpeed);  // the brake sound resets the engine-sound choice
  Release(brake);
  EXPECT_FALSE(sound->_BreakSource->isPlaying());
  // Paused: the press does nothing, the release still stops a brake sound left running.
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  // Started by hand, because a press while paused would not start it.
  sound->_BreakSource->Play();
  Press(brake);
  Release(brake);
  EXPECT_FALSE(sound->_BreakSource->isPlaying());
  // Into reverse the reverse button brakes with its sound too.
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  timer->isStartUpdate = true;
  Press(reverse);
  EXPECT_TRUE(sound->_BreakSource->isPlaying());
  Release(reverse);
  EXPECT_FALSE(sound->_BreakSource->isPlaying());
}

// No frame runs between the calls and the checks: the handlers themselves start and stop the
// sound.
TEST_F(DriverControlSoundsTest, HornSoundsWhileHeld) {
  auto* horn = Engine::Get().CreateObject("HornButton")->AddComponent<HornCheckScript>();
  horn->OnPointerDown(PointerEventData{});
  EXPECT_TRUE(sound->_HornSource->isPlaying());
  horn->OnPointerUp(PointerEventData{});
  EXPECT_FALSE(sound->_HornSource->isPlaying());
}
