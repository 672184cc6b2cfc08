#pragma once
// The hook through which colour and fade tweens reach a component's colour.
//
// Any component whose colour can be animated -- an interface image or text, a mesh renderer's
// material, a legacy screen texture -- derives from ColorTarget as well as from Component:
//
//   class Image : public Component, public ColorTarget {
//    public:
//     Color GetTweenColor() const override { return color; }
//     void SetTweenColor(const Color& c) override { color = c; }
//   };
//
// A colour or fade tween on an object acts on every ColorTarget component of that object and, unless
// the tween says otherwise (`includeChildren = false`), on those of all its descendants, active or
// not: a popup fades as a whole. A renderer that shares its material with others should colour its
// own copy, so that one lamp's blink does not repaint every lamp.
#include "platform/core/Color.h"

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(const Color& color) = 0;
};
