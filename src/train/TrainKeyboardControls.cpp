/*
 * Polls the keyboard each frame and passes it on to the on-screen driving controls. The two
 * sliders are set directly through the level manager, while brake, reverse and horn get the
 * pointer calls a finger would cause. Without a manager no key does anything.
 */
#include "train/TrainKeyboardControls.h"

#include <algorithm>

#include "level/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "train/HornCheckScript.h"
#include "train/TrainBreakScript.h"
#include "train/TrainDirectionChangeController.h"

namespace {

// The first enabled button of the wanted kind, or null, which Hold accepts.
TrainBreakScript* BreakButton(bool reverse) {
  for (TrainBreakScript* b : Engine::Get().FindObjectsOfType<TrainBreakScript>())
    if (b->isReverse == reverse && b->isActiveAndEnabled()) return b;
  return nullptr;
}

// A key held on a hold control: pressed with the key, released with it.
template <class Control>
void Hold(KeyCode key, Control* control) {
  if (!control) return;
  const PointerEventData e;
  // Press goes before release, so a tap that reports both in one frame ends with the control
  // released.
  if (Input::GetKeyDown(key)) control->OnPointerDown(e);
  if (Input::GetKeyUp(key)) control->OnPointerUp(e);
}

}  // namespace

void TrainKeyboardControls::Update() {
  GamePlayManager* gm = GamePlayManager::Instance.get();
  if (!gm) return;

  if (Slider* lever = gm->_gAccelSlider) {
    // Both arrows together cancel to 0. On a lever from 0 to 1, a frame of 0.03 s moves it by 0.03
    // / 1.5 = 0.02.
    const float direction = (Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f);
    // Real time: the lever moves at the same pace whatever the game's time scale.
    if (direction != 0.0f && lever->interactable)
      lever->SetValue(lever->value() + direction * (lever->maxValue - lever->minValue) * Time::unscaledDeltaTime / kLeverTravelSeconds);
  }

  // The key is tested here too, so the search through the scene's objects runs only on frames
  // where it changes.
  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyUp(KeyCode::Space)) Hold(KeyCode::Space, BreakButton(false));
  if (Input::GetKeyDown(KeyCode::R) || Input::GetKeyUp(KeyCode::R)) Hold(KeyCode::R, BreakButton(true));
  if (Input::GetKeyDown(KeyCode::H) || Input::GetKeyUp(KeyCode::H))
    Hold(KeyCode::H, Engine::Get().FindObjectOfType<HornCheckScript>());

  if (Slider* swipe = gm->_gDirectionChangeSlider) {
    const bool left = Input::GetKey(KeyCode::LeftArrow), right = Input::GetKey(KeyCode::RightArrow);
    // With both arrows held the slider stays where it is.
    if (left != right) swipe->SetValue(right ? swipe->maxValue : swipe->minValue);
    // Letting go springs the slider back the way a lifted finger does.
    if ((Input::GetKeyUp(KeyCode::LeftArrow) || Input::GetKeyUp(KeyCode::RightArrow)) && !left && !right) {
      const PointerEventData e;
      if (auto* spring = swipe->gameObject().GetComponent<TrainDirectionChangeController>()) spring->OnPointerUp(e);
      else swipe->SetValue(0.0f);
    }
  }
}

FERRO_COMPONENT(TrainKeyboardControls) {}
