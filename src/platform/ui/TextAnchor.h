#pragma once
// Which point of a text block sits at its place: for canvas texts, where the lines sit inside
// the element's rectangle; for legacy screen texts, which point of the text is at its position.
#include "platform/ui/UIEnumField.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// The anchor as fractions: (0, 1) upper left ... (1, 0) lower right.
inline glm::vec2 TextAnchorFraction(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

FERRO_UI_ENUM_CODEC(TextAnchor)
