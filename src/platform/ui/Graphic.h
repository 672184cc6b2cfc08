#pragma once
// An element that draws on a canvas: the common part of Image and Text.
//
// `color` multiplies the element's picture or letters; colour and fade tweens reach it through
// ColorTarget. `raycastTarget` says whether the element takes touches (it does even when fully
// transparent, which makes invisible touch areas); a disabled graphic neither draws nor takes
// touches.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/tween/ColorTarget.h"

class Canvas;
class RectTransform;

class Graphic : public Component, public ColorTarget {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // The element's rectangle (added when missing: every graphic has one).
  RectTransform& rectTransform() const;
  Canvas* canvas() const;
  // Enabled, on an active object, under a root screen-space canvas, with every canvas up the
  // chain enabled.
  bool IsDrawn() const;
  // What the renderer multiplies by: `color`, tinted by the state of a button or slider whose
  // target graphic this is (pressed, not interactable).
  Color drawColor() const;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& c) override { color = c; }

  void Awake() override;

 protected:
  Graphic() = default;
};
