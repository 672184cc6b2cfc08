/*
 * Lowers the crossing's barriers by tween when triggered in the armed state. The state doubles as
 * the once-only latch.
 */
#include "train/OnTriggerFunctionalities.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

// Elements past the second are ignored, and a short list or null entry just means fewer barriers
// move.
void OnTriggerFunctionalities::OnTriggered() {
  if (mTriggerState == eTRIGGER_STATE::HornGateClose) {
    // The barriers come down to level (x angle 0), their other angles as they are.
    for (std::size_t i = 0; i < 2 && i < _ArrayOfGameObjects.size(); ++i) {
      if (!_ArrayOfGameObjects[i]) continue;
      Tween::RotateTo(_ArrayOfGameObjects[i],
                      {.x = 0.0f, .time = kGateCloseSeconds, .ease = Ease::linear, .loop = Loop::none, .isLocal = false});
    }
  }
  // Runs for every state, not just the armed one, so any call leaves the crossing disarmed.
  mTriggerState = eTRIGGER_STATE::None;
}

FERRO_COMPONENT(OnTriggerFunctionalities) {
  type.Field("mTriggerState", &OnTriggerFunctionalities::mTriggerState)
      .Field("_ArrayOfGameObjects", &OnTriggerFunctionalities::_ArrayOfGameObjects)
      .Method("OnTriggered", &OnTriggerFunctionalities::OnTriggered);
}
