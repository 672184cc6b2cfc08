/*
 * Passes pointer presses and releases on to the Selectable's bookkeeping and turns a click into
 * the onClick bindings. The interactable check sits in Press, so a call by script and a real click
 * obey the same rule.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/EventTrigger.h"

FERRO_COMPONENT(Button) { type.Inherits<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke(gameObject());
}

void Button::OnPointerDown(const PointerEventData&) { NotePress(); }
void Button::OnPointerUp(const PointerEventData&) { NoteRelease(); }
void Button::OnPointerClick(const PointerEventData&) { Press(); }

FERRO_COMPONENT(EventTrigger) {
  type.Field("onPointerDown", &EventTrigger::onPointerDown)
      .Field("onPointerUp", &EventTrigger::onPointerUp)
      .Field("onPointerClick", &EventTrigger::onPointerClick);
}
