/*
 * Carries out one ButtonStep at a time by calling the level controller or one of the scene's
 * shared objects. Run is the only public way in. The tutorial steps go through private helpers
 * that read the current instruction from GlobalVariables and move it on with
 * ChangeInstructionState. Shared objects are fetched again at each step and passed over when
 * absent, so the rest of a button's row still takes effect.
 */
#include "level/LevelButtonSteps.h"

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "level/LevelNeighbours.h"
#include "platform/core/Time.h"
#include "services/AdManager.h"
#include "state/GlobalVariables.h"
#include "state/SavedProgress.h"

using namespace level_neighbours;

void LevelButtonSteps::Click() {
  if (SoundController* s = Sound()) s->OnButtonClick();
}

void LevelButtonSteps::ShowInterstitialAd() {
  if (AdManager* ads = AdManager::Instance.get()) ads->ShowInterstitial();
}

void LevelButtonSteps::Run(ButtonStep step) {
  using B = ButtonStep;
  switch (step) {
    case B::None: return;
    case B::Click: Click(); return;
    case B::Interstitial: ShowInterstitialAd(); return;
    case B::CameraButton:
      // The tutorial helper goes first, so the view number it may set is in place before the
      // controller changes the view.
      CameraButtonInTutorial();
      level_.OnChangeCameraButtonClick();
      return;
    case B::Horn: level_.OnHornClick(); return;
    case B::TutorialNext: NextTutorialStep(false); return;
    case B::TutorialNextOrEnd: NextTutorialStep(true); return;
    case B::OpenPause: level_.EnablePausePopUp(); return;
    // Only the flag flips here; the train learns of it at ApplyLights, which therefore has to come
    // later in the row.
    case B::FlipLights: level_.isLightsOn = !level_.isLightsOn; return;
    case B::ApplyLights:
      if (TrainMovementScript* train = Train()) train->SetLights(level_.isLightsOn);
      return;
    case B::OpenExit: level_.OnShowExitPopUp(GlobalVariables::mGameState); return;
    case B::NextLevel: level_.OnNextLevelClick(); return;
    case B::Retry: level_.OnRetryClick(); return;
    case B::Home: level_.OnHomeClick(); return;
    case B::WatchVideo:
      if (LevelEnabler* le = LevelEnabler::mee.get()) le->WatchVideoClick();
      return;
    case B::ClosePause: level_.ClosePausePopUp(); return;
    case B::ToggleSound:
      // Without a sound controller the saved setting is switched directly. The image is refreshed
      // after either path, so it is checked against the new setting.
      if (SoundController* s = Sound()) {
        s->ChangeSoundState();
      } else {
        SavedProgress::ToggleSound();
      }
      level_.CheckSoundImage();
      return;
    case B::EndInstruction:
      Time::timeScale = 1.0f;
      GlobalVariables::mGameState = eGAME_STATE::GamePlay;
      level_.ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
      return;
    case B::PlayOn:
      // InPlayArea tells an exit popup opened while driving from one opened over a result.
      // LeaveIfDriving and BackToResult test it in opposite senses, so for a given press only one
      // of them can act.
      if (GamePlayManager::InPlayArea) {
        level_.CloseExit();
      } else {
        level_.OnPlayOnClick();
      }
      return;
    case B::LeaveIfDriving:
      if (GamePlayManager::InPlayArea) level_.ShowFailRef();
      return;
    case B::BackToResult:
      if (!GamePlayManager::InPlayArea) level_.OnPlayOnClick();
      return;
    case B::CloseShare: level_.OnShareCancelClick(); return;
    case B::CloseRate: level_.CloseRatePopUp(); return;
    case B::Rate: level_.OnRateClick(); return;
    case B::DeclineRate: level_.OnCancelRateClick(); return;
  }
}

// The camera step of the tutorial: the first press teaches the driver view, the second the full
// train view and moves on to the level timer.
void LevelButtonSteps::CameraButtonInTutorial() {
  using S = e_INSTRUCTION_STATE;
  if (!level_.IsInstructionAvlaiable) return;
  // The sub-state tells the two presses apart: CameraFreeHandMode means the first, and any other
  // value counts as the second. The second press puts CameraFreeHandMode back, so the sequence
  // could begin again.
  if (GlobalVariables::mInsSubState == S::CameraFreeHandMode) {
    GlobalVariables::mInsSubState = S::CameraDriverMode;
    level_.ChangeInstructionState(S::CameraButton);
  } else {
    level_.iCameraCurrentView = 3;
    GlobalVariables::mInsSubState = S::CameraFreeHandMode;
    level_.ChangeInstructionState(S::TimeForLevels);
  }
}

// The OK button's way through the tutorial's explanations. The reverse step is the last one: on
// the route that ends it, the countdown starts and the tutorial is over.
void LevelButtonSteps::NextTutorialStep(bool reverseEndsTutorial) {
  using S = e_INSTRUCTION_STATE;
  // The chain runs TimeForLevels, SpeedLimit, Speed, XpPoints, Accelration. OK does nothing at
  // Accelration or at any other step without a case.
  switch (GlobalVariables::mInsState) {
    case S::Speed: level_.ChangeInstructionState(S::XpPoints); break;
    case S::XpPoints: level_.ChangeInstructionState(S::Accelration); break;
    case S::TimeForLevels: level_.ChangeInstructionState(S::SpeedLimit); break;
    case S::SpeedLimit: level_.ChangeInstructionState(S::Speed); break;
    case S::Reverse:
      if (reverseEndsTutorial) {
        // The tutorial ends even when no timer exists; only the countdown start is skipped.
        if (GameTimerHandler* timer = Timer()) timer->isStartUpdate = true;
        level_.ChangeInstructionState(S::NoInstruction);
      }
      break;
    default: break;
  }
}
