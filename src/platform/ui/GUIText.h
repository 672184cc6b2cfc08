#pragma once
// A legacy screen-space text (GUIElement.h): the point of the text block named by `anchor` sits
// at the object's screen position plus `pixelOffset`; lines are aligned by `alignment` and drawn
// at `fontSize` pixels (0: the font's own size) in `font` (empty: the default for the script).
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/GUIElement.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIEnumField.h"

class GUIText : public GUIElement {
 public:
  enum class TextAlignment { Left, Center, Right };

  std::string text;
  std::string font;
  int fontSize = 0;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  glm::vec2 pixelOffset{0.0f};
  float lineSpacing = 1.0f;

  // Where the anchor point of the text is on the screen, in pixels.
  glm::vec2 ScreenPosition() const;
};

FERRO_UI_ENUM_CODEC(GUIText::TextAlignment)
