/*
 * Reads a control's state colours from scene data and picks the graphic and tint that show its
 * current state, which Graphic::drawColor multiplies in.
 */
#include "platform/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"

template <>
struct FieldCodec<Selectable::ColorBlock> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, Selectable::ColorBlock& out) {
    if (!j.is_object()) {
      ctx.Error("colors is {\"normalColor\": ..., \"pressedColor\": ..., \"disabledColor\": ...}");
      return;
    }
    // Only keys that are present are written, so a missing colour keeps the value already in out.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "normalColor") FieldCodec<Color>::Read(*it, ctx, out.normalColor);
      else if (it.key() == "pressedColor") FieldCodec<Color>::Read(*it, ctx, out.pressedColor);
      else if (it.key() == "disabledColor") FieldCodec<Color>::Read(*it, ctx, out.disabledColor);
      else ctx.Error("unknown colour \"" + it.key() + "\" (normalColor, pressedColor, disabledColor)");
    }
  }
};

FERRO_COMPONENT(Selectable) {
  type.Field("interactable", &Selectable::interactable)
      .Field("colors", &Selectable::colors)
      .Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

// May be null when no target is set and the object has no Graphic; the tint then matches no
// graphic.
Graphic* Selectable::StateGraphic() const { return targetGraphic ? targetGraphic : gameObject().GetComponent<Graphic>(); }

Color Selectable::StateTint() const {
  // Tested before the press, so a control switched off while held shows the disabled colour.
  if (!IsInteractable()) return colors.disabledColor;
  return isPressed() ? colors.pressedColor : colors.normalColor;
}
