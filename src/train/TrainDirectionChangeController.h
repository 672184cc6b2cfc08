#pragma once
// The track-switch slider springs back to the middle when the finger lifts, so a swipe reads as
// one left or right (values beyond 0.1 either way) and then nothing.
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class TrainDirectionChangeController : public Component, public IPointerUpHandler {
 public:
  void OnPointerUp(const PointerEventData& eventData) override;
};
