/*
 * Registers the text settings under the names scene data uses, adding them to what Graphic
 * registers, so renaming a string here breaks the scenes that use it, while renaming a member does
 * not.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

FERRO_COMPONENT(Text) {
  type.Inherits<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}
