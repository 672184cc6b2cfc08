#pragma once
// Pointer events bound in scene data: calls made by name when the element is pressed, released
// (after a press on it) or clicked -- for controls that react to holding rather than clicking.
//
// Scene fields: "onPointerDown", "onPointerUp", "onPointerClick" (each a list of bindings,
// UIEvent.h).
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  UIEvent onPointerDown;
  UIEvent onPointerUp;
  UIEvent onPointerClick;

  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(gameObject()); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(gameObject()); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(gameObject()); }
};
