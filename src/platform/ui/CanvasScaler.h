#pragma once
// How big a canvas unit is on the screen. On the object of a root canvas.
//
//   ConstantPixelSize: one unit is `scaleFactor` pixels.
//   ScaleWithScreenSize: the interface is laid out for `referenceResolution` and scaled to the
//   screen. MatchWidthOrHeight blends, on a logarithmic scale, between fitting the width
//   (`matchWidthOrHeight` 0) and fitting the height (1); Expand takes the smaller of the two
//   ratios (the whole reference area stays visible), Shrink the larger.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIEnumField.h"

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;

  // Pixels per canvas unit on a screen of this size.
  float ScaleFor(glm::vec2 screenSize) const;
};

FERRO_UI_ENUM_CODEC(CanvasScaler::ScaleMode)
FERRO_UI_ENUM_CODEC(CanvasScaler::ScreenMatchMode)
