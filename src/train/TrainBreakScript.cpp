/*
 * Serves as either the brake button or the direction button, chosen by isReverse. A press sets the
 * level controller's brake flag and accelerator slider, and a release lifts the brake, except
 * after switching back to forward, when the delayed pickup does so. The travel direction is kept
 * in LevelEnabler, as 1 for forward and -1 for reverse, and is shared by both kinds of button.
 */
#include "train/TrainBreakScript.h"

#include "audio/SoundController.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteField.h"
#include "state/GlobalVariables.h"
#include "train/LevelLink.h"

namespace {

void SetAccelerator(GamePlayManager& gm, float value) {
  // A slider whose range ends below the value keeps its maximum.
  if (gm._gAccelSlider) gm._gAccelSlider->SetValue(value);
}

void PlayBrakeSound() {
  if (SoundController* sound = SoundController::Instance.get()) sound->PlayBreakSound();
}

}  // namespace

// Resets the shared direction to forward, which is the state face 1 stands for.
void TrainBreakScript::Start() {
  waitForbreak = false;
  LevelEnabler::TrainDirection = 1;
  if (isReverse) ShowFace(1);
}

void TrainBreakScript::ShowFace(std::size_t index) {
  if (index >= ReverseButtons.size()) return;
  if (auto* image = GetComponent<Image>()) image->sprite = ReverseButtons[index];
}

void TrainBreakScript::OnPointerDown(const PointerEventData&) {
  // Only presses are gated by the game state; a release is handled in any state, so the brake
  // sound stops even if play ended while the button was held.
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  if (isReverse) PressReverse();
  else PressBrake();
}

void TrainBreakScript::PressBrake() {
  GamePlayManager* gm = train_detail::Manager();
  if (!gm) return;
  // Ends the tutorial in level 3 before the test below, so the brake there is not limited to one
  // step.
  if (GlobalVariables::iCurrentLevel == 3) gm->IsInstructionAvlaiable = false;
  if (gm->IsInstructionAvlaiable) {
    // In the tutorial the brake works only in its own step, and that press moves on to reversing.
    if (GlobalVariables::mInsState != e_INSTRUCTION_STATE::Break) return;
    gm->ChangeInstructionState(e_INSTRUCTION_STATE::Reverse);
    gm->f_DiffInSpeed = 0.0f;
  } else {
    gm->f_DiffInSpeed = -1.0f;
  }
  SetAccelerator(*gm, 0.0f);
  gm->mb_IsBreak = true;
  PlayBrakeSound();
}

void TrainBreakScript::PressReverse() {
  GameTimerHandler* timer = GameTimerHandler::Instance.get();
  // The direction cannot be changed until the level timer is running.
  if (!timer || !timer->isStartUpdate) return;
  GamePlayManager* gm = train_detail::Manager();
  LevelEnabler::ReverseDone = false;
  // Negation toggles between the two directions: from the initial 1, the first press gives -1 and
  // the second gives 1.
  LevelEnabler::TrainDirection = -LevelEnabler::TrainDirection;
  if (LevelEnabler::TrainDirection == -1) {
    if (gm) {
      SetAccelerator(*gm, kReverseAccelerator);
      // waitForbreak is not raised on this branch, so letting go of the button can release the
      // brake.
      gm->mb_IsBreak = true;
    }
    PlayBrakeSound();
    ShowFace(0);
    if (reverseIndication) reverseIndication->SetActive(true);
  } else if (LevelEnabler::TrainDirection == 1) {
    if (reverseIndication) reverseIndication->SetActive(false);
    // Makes OnPointerUp leave the brake on, so a quick tap still brakes until pickup runs.
    waitForbreak = true;
    if (gm) {
      gm->mb_IsBreak = true;
      SetAccelerator(*gm, kForwardAccelerator);
    }
    ShowFace(1);
    // The string has to match the name under which pickup is registered below.
    Invoke("pickup", kPickupDelay);
  }
}

// Ends the forced braking: releases the brake, sets the accelerator, and hands brake control back
// to OnPointerUp. The wait ends even when there is no controller.
void TrainBreakScript::pickup() {
  if (GamePlayManager* gm = train_detail::Manager()) {
    gm->mb_IsBreak = false;
    SetAccelerator(*gm, kReverseAccelerator);
  }
  waitForbreak = false;
}

void TrainBreakScript::OnPointerUp(const PointerEventData&) {
  if (!waitForbreak)
    if (GamePlayManager* gm = train_detail::Manager()) gm->mb_IsBreak = false;
  if (SoundController* sound = SoundController::Instance.get()) sound->StopBreakSound();
}

FERRO_COMPONENT(TrainBreakScript) {
  type.Field("isReverse", &TrainBreakScript::isReverse)
      .Field("ReverseButtons", &TrainBreakScript::ReverseButtons)
      .Field("reverseIndication", &TrainBreakScript::reverseIndication)
      .Method("pickup", &TrainBreakScript::pickup);
}
