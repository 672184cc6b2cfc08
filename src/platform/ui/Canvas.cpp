/*
 * Works out how large a canvas unit is, which canvases are on show, and in what order their
 * graphics draw. Enabled canvases keep themselves in a shared list through OnEnable and OnDisable;
 * RootCanvasesInDrawOrder filters and sorts that list, and GraphicsInDrawOrder then walks the
 * object tree below one canvas. Scale and render mode are always read from the topmost canvas, so
 * a nested canvas has no say in either.
 */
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
  // A reference size of zero or less cannot be divided by, so it falls back to the constant scale,
  // and a scale that is not positive falls back to 1.
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  const float w = screen.x / referenceResolution.x;
  const float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // The logarithm of zero or a negative ratio is not finite, so a screen without area gives 1
  // here.
  if (w <= 0.0f || h <= 0.0f) return 1.0f;
  // Blending the logarithms keeps the result between the two ratios in a way that treats
  // doubling and halving alike.
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For a 1600x300 screen and an 800x600 reference, w is 2 and h is 0.5. With m at 0.5 their
  // logarithms 1 and -1 blend to 0, so the scale is 1, where a plain average would give 1.25.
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

// The list is in order of enabling, not of drawing, so its reader has to sort.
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
  // The walk goes on past the first canvas found, so the topmost one wins.
  Canvas* root = this;
  for (const Transform* t = gameObject().transform().Parent(); t; t = t->Parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::IsScreenSpace() const {
  // The cast is only needed because rootCanvas returns a non-const pointer; nothing is changed
  // through it.
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  return root->renderMode != RenderMode::WorldSpace;
}

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  const CanvasScaler* scaler = root->gameObject().GetComponent<CanvasScaler>();
  // A disabled scaler counts as no scaler.
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ScaleFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
}

glm::vec2 Canvas::RootSize() const {
  return glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scaleFactor();
}

namespace {

// Whether the object holds a disabled canvas other than `except`. (A loop over the components,
// not GetComponents: pointer events ask this of every interface object, every frame.)
bool HasDisabledCanvas(const GameObject& g, const Canvas* except = nullptr) {
  for (const auto& component : g.Components()) {
    if (component->IsDestroying()) continue;
    const auto* c = dynamic_cast<const Canvas*>(component.get());
    if (c && c != except && !c->enabled()) return true;
  }
  return false;
}

}  // namespace

bool Canvas::IsShown() const {
  if (!isActiveAndEnabled()) return false;
  // Starts at the parent because the line above has already judged this canvas itself.
  for (const Transform* t = gameObject().transform().Parent(); t; t = t->Parent())
    if (HasDisabledCanvas(t->gameObject())) return false;
  return true;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  RootCanvasesInDrawOrder(out);
  return out;
}

void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Enabled())
    if (!c->IsDestroying() && c->isRootCanvas() && c->IsScreenSpace() && c->IsShown()) out.push_back(c);
  // Equal sorting orders draw in creation order (instance ids grow with creation).
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->InstanceId() < b->InstanceId();
  });
}

namespace {

// Adds an object's own graphics before those of its children, which makes the result back to
// front.
void Collect(const GameObject& g, std::vector<Graphic*>& out, const Canvas* start) {
  if (!g.activeInHierarchy()) return;
  // Returning here drops the children too, whereas a disabled graphic further down loses only
  // itself and its children are still visited.
  if (HasDisabledCanvas(g, start)) return;  // a hidden part of the tree
  for (const auto& component : g.Components()) {
    if (component->IsDestroying()) continue;
    auto* gr = dynamic_cast<Graphic*>(component.get());
    if (gr && gr->enabled()) out.push_back(gr);
  }
  for (const Transform* child : g.transform().Children()) Collect(child->gameObject(), out, start);
}

}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  GraphicsInDrawOrder(out);
  return out;
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
  // Emptied before the test, so a hidden canvas yields an empty list rather than the caller's
  // graphics from the last frame.
  out.clear();
  if (IsShown()) Collect(gameObject(), out, this);
}
