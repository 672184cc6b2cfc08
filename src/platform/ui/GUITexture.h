#pragma once
// A legacy screen-space texture (GUIElement.h): a picture over a pixel rectangle.
//
// Its screen rectangle, for a screen W x H pixels, its object's world position p and world
// scale s:
//   x = p.x * W - s.x * W / 2 + pixelInset.x       width  = s.x * W + pixelInset.width
//   y = p.y * H - s.y * H / 2 + pixelInset.y       height = s.y * H + pixelInset.height
// so the scale adds a share of the screen around the position and the pixel inset adds pixels.
// A plain pixel-sized texture has scale (0, 0, 1) and its size in the inset; enlarging the scale
// (0.2, 0.2, 1) grows it by a fifth of the screen around its position.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Texture2D.h"
#include "platform/ui/GUIElement.h"
#include "platform/ui/Rect.h"

class GUITexture : public GUIElement {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect pixelInset;

  Rect GetScreenRect() const;
  // Whether the screen point is inside: left and bottom edges inside, right and top outside.
  bool HitTest(glm::vec2 screenPoint) const;
};
