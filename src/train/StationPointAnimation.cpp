/*
 * Starts a single looping colour tween on the marker's own object.
 */
#include "train/StationPointAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

// The settings are read here once, so they must hold their values before Start.
void StationPointAnimation::Start() {
  Tween::ColorTo(&gameObject(), {.color = _ToColor, .time = _Time, .ease = Ease::linear, .loop = Loop::pingPong});
}

FERRO_COMPONENT(StationPointAnimation) {
  type.Field("_ToColor", &StationPointAnimation::_ToColor).Field("_Time", &StationPointAnimation::_Time);
}
