#pragma once
// Letters on a canvas, laid out inside the element's rectangle.
//
// The renderer shapes `text` in `font` (a font name; empty = the default font for the text's
// script) at `fontSize` canvas units with `lineSpacing` times the normal line distance, places
// the block by `alignment`, wraps lines at the rectangle's width unless horizontalOverflow is
// Overflow, and cuts lines below the rectangle unless verticalOverflow is Overflow. With
// resizeTextForBestFit it picks the largest size from resizeTextMinSize to resizeTextMaxSize
// that fits. Texts arrive already shaped for right-to-left scripts where the game does that.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIEnumField.h"

class Text : public Graphic {
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  std::string text;
  std::string font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
};

FERRO_UI_ENUM_CODEC(Text::FontStyle)
FERRO_UI_ENUM_CODEC(Text::HorizontalWrapMode)
FERRO_UI_ENUM_CODEC(Text::VerticalWrapMode)
