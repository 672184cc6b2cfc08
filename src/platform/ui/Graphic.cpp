#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

FERRO_COMPONENT(Graphic) { type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() const {
  if (RectTransform* r = gameObject().GetComponent<RectTransform>()) return *r;
  return *gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::IsDrawn() const {
  if (!isActiveAndEnabled()) return false;
  Canvas* c = canvas();
  if (!c || !c->IsScreenSpace()) return false;
  // The nearest canvas being shown covers every canvas above it.
  return c->IsShown();
}

Color Graphic::drawColor() const {
  Color tint = Color::White();
  for (const Selectable* s : gameObject().GetComponents<Selectable>())
    if (s->StateGraphic() == this) tint = s->StateTint();
  // Selectables elsewhere that name this graphic are rare; the common case is the same object.
  return Color(color.ToVec4() * tint.ToVec4());
}
