/*
 * Registers the legacy screen elements with their scene fields and works out their draw order and
 * pixel positions. Elements add themselves to one shared list when enabled and leave it when
 * disabled, and each draw-order request filters and sorts a copy of that list. Placement is
 * computed afresh from the Transform and the current screen size at each call, so nothing needs
 * refreshing after a resize.
 */
#include "platform/ui/GUIElement.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/render/RenderAssets.h"  // the texture field
#include "platform/render/Screen.h"
#include "platform/ui/GUIText.h"
#include "platform/ui/GUITexture.h"


template <>
struct FieldCodec<Rect> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, Rect& out) {
    glm::vec4 v(0.0f);
    FieldCodec<glm::vec4>::Read(j, ctx, v);
    out = {v.x, v.y, v.z, v.w};
  }
};

FERRO_COMPONENT(GUIElement) { type.Field("color", &GUIElement::color); }

FERRO_COMPONENT(GUITexture) {
  type.Inherits<GUIElement>().Field("texture", &GUITexture::texture).Field("pixelInset", &GUITexture::pixelInset);
}

FERRO_COMPONENT(GUIText) {
  type.Inherits<GUIElement>()
      .Field("text", &GUIText::text)
      .Field("font", &GUIText::font)
      .Field("fontSize", &GUIText::fontSize)
      .Field("anchor", &GUIText::anchor)
      .Field("alignment", &GUIText::alignment)
      .Field("pixelOffset", &GUIText::pixelOffset)
      .Field("lineSpacing", &GUIText::lineSpacing);
}

float GUIElement::depth() const { return gameObject().transform().Position().z; }

namespace {
// A function-local static is built on first use, so the list exists before the first OnEnable
// reaches it.
std::vector<GUIElement*>& Enabled() {
  static std::vector<GUIElement*> elements;
  return elements;
}
}  // namespace

void GUIElement::OnEnable() { Enabled().push_back(this); }
void GUIElement::OnDisable() { std::erase(Enabled(), this); }

std::vector<GUIElement*> GUIElement::ElementsInDrawOrder() {
  std::vector<GUIElement*> out;
  for (GUIElement* e : Enabled())
    if (!e->IsDestroying()) out.push_back(e);
  // std::sort is not stable, so the instance id settles equal depths; without it, overlapping
  // elements could swap places between calls.
  std::sort(out.begin(), out.end(), [](const GUIElement* a, const GUIElement* b) {
    const float za = a->depth(), zb = b->depth();
    return za != zb ? za < zb : a->InstanceId() < b->InstanceId();
  });
  return out;
}

// On a 1000 x 500 screen, position (0.5, 0.5), scale (0.2, 0.2) and inset (-32, -32, 64, 64) give
// x = 500 - 100 - 32 = 368, y = 250 - 50 - 32 = 168, width 264 and height 164.
Rect GUITexture::GetScreenRect() const {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const Transform& t = gameObject().transform();
  const glm::vec3 p = t.Position();
  const glm::vec3 s = t.LossyScale();
  return {p.x * w - s.x * w * 0.5f + pixelInset.x, p.y * h - s.y * h * 0.5f + pixelInset.y, s.x * w + pixelInset.width,
          s.y * h + pixelInset.height};
}

bool GUITexture::HitTest(glm::vec2 screenPoint) const { return GetScreenRect().Contains(screenPoint); }

glm::vec2 GUIText::ScreenPosition() const {
  const glm::vec3 p = gameObject().transform().Position();
  return {p.x * static_cast<float>(Screen::width) + pixelOffset.x, p.y * static_cast<float>(Screen::height) + pixelOffset.y};
}
