#pragma once
// The horn button: sounds while held, and reports the horn to the level controller every frame
// it is held (the controller pays once per horn zone).
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class HornCheckScript : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool isHornClick = false;

  void Update() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
};
