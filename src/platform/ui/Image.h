#pragma once
// A picture on a canvas: a sprite stretched over the element's rectangle (nine-sliced when the
// sprite has borders and the type is Sliced), tinted by the colour. Without a sprite the
// rectangle is filled with the colour.
//
// A Filled image shows `fillAmount` (0..1) of itself: Horizontal fills from the left
// (fillOrigin 0) or the right (1), Vertical from the bottom (0) or the top (1); the radial
// methods sweep around the centre (Radial360 starting at the bottom (0), right (1), top (2) or
// left (3), clockwise unless fillClockwise is false). A progress bar is a Filled image whose
// fill amount follows the progress.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIEnumField.h"

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;  // clamped to 0..1 when read through fill()
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fill() const;
  // For Horizontal and Vertical fills: the part of the rectangle shown, as fractions of it
  // (x, y, width, height in 0..1) -- also the part of the sprite to show. The whole (0, 0, 1, 1)
  // for other types and methods.
  Rect FilledFraction() const;
  // Sizes the element to its sprite's pixels.
  void SetNativeSize();
};

FERRO_UI_ENUM_CODEC(Image::Type)
FERRO_UI_ENUM_CODEC(Image::FillMethod)
