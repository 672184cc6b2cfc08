#pragma once
// A canvas button: a click calls its onClick bindings (UIEvent.h) -- in the game, a scene
// controller's OnButtonClick with the button's name as the argument. A button that is not
// interactable still takes the touch (nothing under it is pressed) but calls nothing.
//
// Scene fields: "interactable", "onClick", "targetGraphic", "colors".
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  UIEvent onClick;

  // As a click does: the bindings run when the button is interactable.
  void Press();

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
};
