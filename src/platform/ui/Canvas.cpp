#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

FERRO_COMPONENT(Canvas) {
  type.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
}

FERRO_COMPONENT(CanvasScaler) {
  type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  const float w = screen.x / referenceResolution.x;
  const float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  if (w <= 0.0f || h <= 0.0f) return 1.0f;
  // Blending the logarithms keeps the result between the two ratios in a way that treats
  // doubling and halving alike.
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::lerp(std::log2(w), std::log2(h), m));
}

namespace {
// Enabled canvases on active objects: the renderer and the hit tests ask for them every frame,
// and a level has thousands of other components.
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

void Canvas::OnEnable() { Enabled().push_back(this); }
void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
  const Transform* p = gameObject().transform().Parent();
  return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* t = gameObject().transform().Parent(); t; t = t->Parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::IsScreenSpace() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  return root->renderMode != RenderMode::WorldSpace;
}

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  const CanvasScaler* scaler = root->gameObject().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ScaleFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
}

glm::vec2 Canvas::RootSize() const {
  return glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scaleFactor();
}

bool Canvas::IsShown() const {
  if (!isActiveAndEnabled()) return false;
  for (const Transform* t = gameObject().transform().Parent(); t; t = t->Parent())
    for (const Canvas* c : t->gameObject().GetComponents<Canvas>())
      if (!c->enabled()) return false;
  return true;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : Enabled())
    if (!c->IsDestroying() && c->isRootCanvas() && c->IsScreenSpace() && c->IsShown()) out.push_back(c);
  // Equal sorting orders draw in creation order (instance ids grow with creation).
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->InstanceId() < b->InstanceId();
  });
  return out;
}

namespace {

void Collect(const GameObject& g, std::vector<Graphic*>& out, const Canvas* start) {
  if (!g.activeInHierarchy()) return;
  for (const Canvas* c : g.GetComponents<Canvas>())
    if (c != start && !c->enabled()) return;  // a hidden part of the tree
  for (Graphic* gr : g.GetComponents<Graphic>())
    if (gr->enabled()) out.push_back(gr);
  for (const Transform* child : g.transform().Children()) Collect(child->gameObject(), out, start);
}

}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  if (!IsShown()) return out;
  Collect(gameObject(), out, this);
  return out;
}
