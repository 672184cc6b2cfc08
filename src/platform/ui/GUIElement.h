#pragma once
// The legacy screen-space elements: textures and texts placed directly on the screen by their
// object's position, without a canvas. The game's touch-button router hit-tests them itself
// (GUITexture::HitTest); the event system ignores them.
//
// An element's place: its object's world position x and y are fractions of the screen (0, 0
// bottom-left, 1, 1 top-right) and z orders them (greater z draws over smaller). They draw after
// the cameras' pictures and before the canvases, only when some enabled camera's culling mask
// includes the object's layer.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/tween/ColorTarget.h"

class GUIElement : public Component, public ColorTarget {
 public:
  Color color = Color::White();

  // World z: the draw order.
  float depth() const;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& c) override { color = c; }

  // Enabled elements on active objects, back to front (ascending z; equal z in creation order).
  static std::vector<GUIElement*> ElementsInDrawOrder();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  GUIElement() = default;
};
