/*
 * Registers the picture element's scene fields and computes which part of it a straight fill shows
 * and the size its sprite asks for.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteField.h"

FERRO_COMPONENT(Image) {
  type.Inherits<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
}

float Image::fill() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

Rect Image::FilledFraction() const {
  if (type != Type::Filled) return {0, 0, 1, 1};
  const float f = fill();
  // With f = 0.25, a horizontal fill from origin 1 gives {0.75, 0, 0.25, 1}; any origin other than
  // 1 counts as 0.
  switch (fillMethod) {
    case FillMethod::Horizontal: return fillOrigin == 1 ? Rect{1.0f - f, 0, f, 1} : Rect{0, 0, f, 1};
    case FillMethod::Vertical: return fillOrigin == 1 ? Rect{0, 1.0f - f, 1, f} : Rect{0, 0, 1, f};
    default: return {0, 0, 1, 1};
  }
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& r = rectTransform();
  // Equal anchors leave an anchor box of no size, so the size delta below becomes the element's
  // whole size.
  r.SetAnchorMax(r.anchorMin());
  r.SetSizeDelta({sprite->rect.z, sprite->rect.w});
}
