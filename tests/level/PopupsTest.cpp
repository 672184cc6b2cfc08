// The popups and buttons of the driving scene: pause, exit, rate, share, the tutorial hint pause,
// leaving the scene, and the rewarded video.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/core/GameObject.h"
#include "platform/system/Application.h"
#include "state/SavedProgress.h"

namespace {

using level_test::LevelOptions;
using level_test::LevelTest;

// Tests here move the game state between driving, popups and scene loads. The fixture adds the
// cleanup for a stopped clock and a shortcut to the result popup that several tests start from.
class PopupTest : public LevelTest {
 protected:
  void TearDown() override {
    // The time scale is static and outlives a test. The sound button test, for one, ends with the
    // pause still up, and the next test's timed steps would then stand still.
    Time::timeScale = 1.0f;
    LevelTest::TearDown();
  }
  // Drives to the level-complete popup of a one-stop level.
  void Complete() {
    // With a single stop, the first station stop is also the last and finishes the level. Level 12
    // also keeps the level 1 tutorial out of the way.
    Build({.level = 12, .stops = 1, .legSeconds = {90}});
    StartDriving();
    manager->OnStationStop();
    RunFor(6.6f);
    // A failed ASSERT leaves this helper but not the test that called it, which would run on in
    // the wrong state.
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  }
};

TEST_F(PopupTest, PauseComesUpThenStopsTimeAndResumeRestartsIt) {
  Build();
  StartDriving();
  manager->OnButtonClick("PauseButton");
  EXPECT_TRUE(Shown(pause));
  EXPECT_FALSE(hudCanvas->enabled());
  // Between the press and the moment time stops, the state is Station, not yet Pause. The Resume
  // press below falls into this gap.
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  RunFor(0.4f);
  manager->OnButtonClick("Resume");  // while it comes up: ignored
  EXPECT_TRUE(Shown(pause));
  // Together with the 0.4 s above this makes 0.82 s, enough for the popup to come up fully and
  // stop time.
  RunFor(0.42f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_EQ(Time::timeScale, 0.0f);
  // The label is compared across three seconds of frames to show that the countdown really stands
  // while the time scale is 0.
  const std::string shown = timerText->text;
  RunFor(3.0f);
  EXPECT_EQ(timerText->text, shown);

  manager->OnCanvasButtonClick("Resume");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(Shown(pause));
  EXPECT_TRUE(hudCanvas->enabled());
}

TEST_F(PopupTest, SoundButtonInThePauseFlipsTheSwitchAndItsImage) {
  Build();
  StartDriving();
  manager->EnablePausePopUp();
  RunFor(0.82f);
  // Image 0 stands for sound on and image 1 for muted. The first press goes through the controller
  // route and the second through the canvas route, so both must flip the same stored switch.
  EXPECT_EQ(soundButton->sprite, manager->_SoundImgs[0]);
  manager->OnButtonClick("Sound");
  EXPECT_TRUE(SavedProgress::IsSoundMuted());
  EXPECT_EQ(soundButton->sprite, manager->_SoundImgs[1]);
  manager->OnCanvasButtonClick("Sound");
  EXPECT_FALSE(SavedProgress::IsSoundMuted());
  EXPECT_EQ(soundButton->sprite, manager->_SoundImgs[0]);
}

TEST_F(PopupTest, BackWhileDrivingThenPlayOnCarriesOnWhereItWas) {
  Build();
  StartDriving();
  RunFor(1.1f);
  manager->OnButtonClick("KolbrinBackButton");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::ExitPopUp);
  // InPlayArea records that the exit popup was opened from driving. PlayOn then goes back to
  // GamePlay and clears it; opened from a result popup it stays false and PlayOn goes back to the
  // result.
  EXPECT_TRUE(GamePlayManager::InPlayArea);
  EXPECT_TRUE(Shown(exitPopup));
  EXPECT_TRUE(hudCanvas->enabled());  // the driving layer stays under the popup
  RunFor(0.52f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  // Read while time is stopped, so the value must be unchanged right after PlayOn. One more second
  // of driving must then take at least 0.9 s off it, which leaves room for frame steps.
  const float left = timer->mf_LevelCompleteTimer;
  manager->OnButtonClick("PlayOn");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(GamePlayManager::InPlayArea);
  EXPECT_FALSE(Shown(exitPopup));
  EXPECT_FLOAT_EQ(timer->mf_LevelCompleteTimer, left);
  RunFor(1.0f);
  EXPECT_LT(timer->mf_LevelCompleteTimer, left - 0.9f);
}

TEST_F(PopupTest, PlayOnBeforeTheExitPopupStopsTimeLeavesTimeRunning) {
  Build();
  StartDriving();
  manager->OnButtonClick("KolbrinBackButton");
  // This is shorter than the 0.52 s after which the test above finds time stopped. The second
  // after PlayOn runs past that point, so a stop still pending would show up as a time scale of 0.
  RunFor(0.2f);
  manager->OnButtonClick("PlayOn");
  RunFor(1.0f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(PopupTest, BackFromTheResultPopupReturnsToItAndExitDoesNothingThere) {
  Complete();
  manager->OnButtonClick("KolbrinBackButton");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::ExitPopUp);
  EXPECT_FALSE(GamePlayManager::InPlayArea);
  EXPECT_FALSE(Shown(complete));
  manager->OnButtonClick("Exit");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::ExitPopUp);
  // Long enough for the stop seen when leaving from driving; an exit popup opened over the result
  // leaves time running.
  RunFor(1.0f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  manager->OnButtonClick("PlayOn");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_TRUE(Shown(complete));
  EXPECT_FALSE(Shown(exitPopup));

  // The canvas route's back key on a result popup only clicks.
  manager->OnCanvasButtonClick("KolbrinBackButton");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
}

TEST_F(PopupTest, TutorialHintStopsTimeUntilItIsAnswered) {
  Build({.level = 1, .stops = 1, .legSeconds = {90}});
  StartDriving();
  // One trigger value sets two variables: the general step ChangeDirection and, as its sub-step,
  // the side to turn to.
  manager->SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::ChangeDirection_Right);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::ChangeDirection);
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::ChangeDirection_Right);
  // The hint stops time after a short delay, so the state is checked once that has passed.
  RunFor(0.22f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
  EXPECT_EQ(Time::timeScale, 0.0f);
  manager->OnButtonClick("Halt");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(manager->IsInstructionAvlaiable);
}

TEST_F(PopupTest, TutorialOkChainAndTheReverseStepStartsTheCountdown) {
  Build({.level = 1, .stops = 1, .legSeconds = {90}});
  StartDriving();
  using S = e_INSTRUCTION_STATE;
  // Each pair holds a step and the step its OK button leads to. The step is set directly before
  // each press, so the pairs don't depend on one another. Horn paired with itself means that OK
  // does not move that step on.
  const std::pair<S, S> chain[] = {{S::Speed, S::XpPoints}, {S::XpPoints, S::Accelration},
                                   {S::TimeForLevels, S::SpeedLimit}, {S::SpeedLimit, S::Speed}, {S::Horn, S::Horn}};
  for (const auto& [from, to] : chain) {
    manager->ChangeInstructionState(from);
    manager->OnButtonClick("InsOkButton");
    EXPECT_EQ(GlobalVariables::mInsState, to) << static_cast<int>(from);
  }
  // The canvas route has no action for the reverse step; the controller route ends the tutorial.
  manager->ChangeInstructionState(S::Reverse);
  manager->OnCanvasButtonClick("InsOkButton");
  EXPECT_EQ(GlobalVariables::mInsState, S::Reverse);
  // On level 1 the countdown waits for the tutorial to end, so it must still stand after a press
  // that changed nothing.
  EXPECT_FALSE(timer->isStartUpdate);
  manager->OnButtonClick("InsOkButton");
  EXPECT_EQ(GlobalVariables::mInsState, S::NoInstruction);
  EXPECT_TRUE(timer->isStartUpdate);
  EXPECT_FALSE(manager->IsInstructionAvlaiable);
}

TEST_F(PopupTest, ButtonsDuringTheTutorialWaitForTheirStep) {
  Build({.level = 1, .stops = 1, .legSeconds = {90}});
  StartDriving();  // tutorial on the accelerator step
  // The horn is enabled by hand so that a disabled horn can't be the reason why the press earns no
  // XP.
  manager->mb_HornEnabled = true;
  manager->OnButtonClick("Horn");
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 0);
  manager->OnButtonClick("PauseButton");
  EXPECT_FALSE(Shown(pause));
  manager->OnButtonClick("CameraButton");
  EXPECT_EQ(manager->iCameraCurrentView, 0);
  manager->OnButtonClick("KolbrinBackButton");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  manager->OnCanvasButtonClick("KolbrinBackButton");  // the canvas route opens it even now
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::ExitPopUp);
  // Closes the exit popup so that the camera step below starts from driving again.
  manager->OnButtonClick("PlayOn");

  // The camera step: the first press teaches the driver view, the second moves on.
  manager->ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
  manager->OnButtonClick("CameraButton");
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraDriverMode);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::CameraButton);
  EXPECT_EQ(manager->iCameraCurrentView, 1);
  // A plain step from view 1 would give 2. Here the view is first set to 3, and the step from
  // there wraps round to 0.
  manager->OnButtonClick("CameraButton");
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::TimeForLevels);
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraFreeHandMode);
  EXPECT_EQ(manager->iCameraCurrentView, 0);  // set to 3, then the button's step
}

TEST_F(PopupTest, NextRetryAndHomeLeaveThroughTheLoadingScene) {
  Complete();
  // Level 50 is followed by level 1, not 51; the call below with level 12 shows the ordinary step
  // to 13.
  GlobalVariables::iCurrentLevel = 50;
  manager->OnButtonClick("NextLevel");
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 1);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "TrainSelection");

  GlobalVariables::iCurrentLevel = 12;
  manager->OnNextLevelClick();
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 13);

  // Stopped by hand, as a pause would leave it. Home and Retry must both set time running again,
  // or the next scene would start with a stopped clock.
  Time::timeScale = 0.0f;
  manager->OnHomeClick();
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "MenuScene");
  EXPECT_EQ(Time::timeScale, 1.0f);
  Time::timeScale = 0.0f;
  manager->OnRetryClick();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, SceneManager::ActiveSceneName());
}

TEST_F(PopupTest, RatePopupHonoursTheStoredChoiceAndOpensTheStorePage) {
  Complete();
  std::vector<std::string> opened;
  Application::URLHook previous = Application::SetURLHook([&](const std::string& url) { opened.push_back(url); });

  manager->OnShowRatePopUp();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Rate);
  EXPECT_TRUE(Shown(rate));
  EXPECT_FALSE(Shown(complete));
  // Later stores no choice that blocks the popup, so the next call can show it again.
  manager->OnButtonClick("Later");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_TRUE(Shown(complete));

  manager->OnShowRatePopUp();
  manager->OnCanvasButtonClick("Rate");
  EXPECT_EQ(PlayerPrefs::GetInt("DoneWithRating"), 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("com.quorvane.ferrovale"), std::string::npos);
  manager->OnShowRatePopUp();  // rated: never again
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  // The hook refers to the local list of opened addresses, so the earlier hook is put back before
  // that list goes out of scope.
  Application::SetURLHook(std::move(previous));

  // With the rated mark gone, the cancel mark set next is the one that keeps the popup away.
  PlayerPrefs::DeleteKey("DoneWithRating");
  PlayerPrefs::SetInt("CanclRatingForCurrentGame", 1);
  manager->OnShowRatePopUp();
  EXPECT_FALSE(Shown(rate));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
}

TEST_F(PopupTest, ShareAlwaysReturnsToTheResult) {
  Complete();
  // Every pass opens the share popup afresh and closes it with another button. Share itself must
  // also bring the result back, not just the two ways of backing out.
  for (const char* name : {"KolbrinBackButton", "Share", "Cancel"}) {
    manager->OnSharePopUp();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Share);
    EXPECT_FALSE(Shown(complete));
    manager->OnButtonClick(name);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete) << name;
    EXPECT_TRUE(Shown(complete));
    EXPECT_FALSE(Shown(share));
  }
}

TEST_F(PopupTest, EachRewardNeedsItsOwnWatchVideoPress) {
  Complete();
  AdManager* ads = Make("AdManager")->AddComponent<AdManager>();
  ads->SetAdsReady(true, true);
  // The stored total starts at 0, so the sums below are the rewards alone.
  PlayerPrefs::SetInt("CoinsAvalaibleInGame", 0);

  ads->OnRewardedEarned();  // no press in this run: nothing
  EXPECT_EQ(SavedProgress::Coins(), 0);

  enabler->OnButtonClick("WatchVideo");
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_TRUE(enabler->lvlenablepage);
  // The press sets lvlenablepage and the first reward clears it. The second call therefore pays
  // nothing, and the total is 500, not 1000.
  ads->OnRewardedEarned();
  ads->OnRewardedEarned();
  EXPECT_EQ(SavedProgress::Coins(), 500);
  EXPECT_FALSE(enabler->lvlenablepage);

  ads->SetAdsReady(true, true);
  // A new press allows one more reward: 500 + 500 = 1000.
  enabler->OnButtonClick("WatchVideo");
  ads->OnRewardedEarned();
  EXPECT_EQ(SavedProgress::Coins(), 1000);
  EXPECT_EQ(lcRewards->text, std::to_string(manager->coinsColledted));  // the label is not refreshed

  // The controller route does not offer the video.
  ads->SetAdsReady(true, true);
  manager->OnButtonClick("WatchVideo");
  // The count stays at 2, from the two presses through the canvas route above, although ads were
  // set ready again.
  EXPECT_EQ(ads->rewardedShown, 2);

  // The canvas route's Home shows an interstitial first.
  enabler->OnButtonClick("Home");
  EXPECT_EQ(ads->interstitialsShown, 1);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "MenuScene");
}

}  // namespace
