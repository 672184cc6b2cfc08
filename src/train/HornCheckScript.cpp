/*
 * Ties the horn's sound and its report to the level to one press: the pointer events start and
 * stop the sound, while isHornClick carries the press over to Update.
 */
#include "train/HornCheckScript.h"

#include "audio/SoundController.h"
#include "level/GamePlayManager.h"
#include "platform/core/Registry.h"
#include "train/LevelLink.h"

void HornCheckScript::OnPointerDown(const PointerEventData&) {
  isHornClick = true;
  if (SoundController* sound = SoundController::Instance.get()) sound->StartHorn();
}

void HornCheckScript::OnPointerUp(const PointerEventData&) {
  isHornClick = false;
  if (SoundController* sound = SoundController::Instance.get()) sound->StopHorn();
}

// Polls while held, so a press begun before a horn zone still counts inside it.
void HornCheckScript::Update() {
  if (!isHornClick) return;
  if (GamePlayManager* gm = train_detail::Manager()) gm->OnHornClick();
}

FERRO_COMPONENT(HornCheckScript) { type.Field("isHornClick", &HornCheckScript::isHornClick); }
