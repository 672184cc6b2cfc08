#pragma once
// What buttons and sliders share: whether the player may use them, and the tint their target
// graphic shows for it (pressed, not interactable).
#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Graphic;

class Selectable : public Component {
 public:
  struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  ColorBlock colors;
  // The graphic that shows the state; the Graphic on the same object when not set.
  Graphic* targetGraphic = nullptr;

  // Interactable, enabled and on an active object.
  bool IsInteractable() const;
  // A finger is down on it.
  bool isPressed() const { return pressCount_ > 0; }
  Graphic* StateGraphic() const;
  Color StateTint() const;

 protected:
  Selectable() = default;
  void OnDisable() override { pressCount_ = 0; }
  void NotePress() { ++pressCount_; }
  void NoteRelease() {
    if (pressCount_ > 0) --pressCount_;
  }

 private:
  int pressCount_ = 0;
};
