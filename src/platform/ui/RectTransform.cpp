/*
 * Computes an interface element's rectangle from its anchors and keeps its Transform and anchored
 * position in step. Sizes are found by recursing up the parents, while Sync walks to the topmost
 * RectTransform and places each one on the way back down. The corner and point conversions sync
 * first, then work through the Transform's matrix. Syncing never reaches downwards: a child
 * follows its parent's change when it is next synced itself.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

FERRO_COMPONENT(RectTransform) {
  type.Field("anchorMin", &RectTransform::m_AnchorMin)
      .Field("anchorMax", &RectTransform::m_AnchorMax)
      .Field("pivot", &RectTransform::m_Pivot)
      .Field("anchoredPosition", &RectTransform::m_AnchoredPosition)
      .Field("sizeDelta", &RectTransform::m_SizeDelta);
}

void RectTransform::Awake() { Sync(); }

RectTransform* RectTransform::parentRect() const {
  const Transform* p = gameObject().transform().Parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool RectTransform::IsLayoutRoot() const {
  const Canvas* c = gameObject().GetComponent<Canvas>();
  return c && c->isRootCanvas() && c->IsScreenSpace();
}

// The recursion ends at a layout root or at an element without a parent rectangle, whose size is
// its size delta alone. With a parent 800 wide, anchors 0.25 to 0.75 and a delta of -20, the width
// is 800 * 0.5 - 20 = 380.
glm::vec2 RectTransform::size() const {
  if (IsLayoutRoot()) return gameObject().GetComponent<Canvas>()->RootSize();
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
  return parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
}

Rect RectTransform::rect() const {
  const glm::vec2 s = size();
  // The root's pivot is fixed here as well, so the result holds even before SyncSelf has
  // overwritten a different m_Pivot.
  const glm::vec2 pivot = IsLayoutRoot() ? glm::vec2(0.5f) : m_Pivot;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorOffset() const {
  const RectTransform* parent = parentRect();
  if (!parent) return glm::vec2(0.0f);
  const Rect pr = parent->rect();
  // The anchor reference point: the anchor box's point at the pivot's fractions, measured from
  // the parent's pivot (the origin of the parent's local space).
  const glm::vec2 reference = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
  return pr.min() + pr.size() * reference;
}

// Places this element only and relies on the parents being in step already. Setters are called
// only for values that differ, so repeated syncs leave a settled Transform alone.
void RectTransform::SyncSelf() {
  Transform& t = gameObject().transform();
  if (IsLayoutRoot()) {
    // A screen-space root covers the screen: centred, one canvas unit = scaleFactor pixels.
    const Canvas* c = gameObject().GetComponent<Canvas>();
    const float s = c->scaleFactor();
    const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    m_AnchorMin = m_AnchorMax = glm::vec2(0.0f);
    m_Pivot = glm::vec2(0.5f);
    m_SizeDelta = screen / s;
    m_AnchoredPosition = screen * 0.5f;
    const glm::vec3 centre(screen * 0.5f, 0.0f);
    if (t.Position() != centre) t.SetPosition(centre);
    if (t.Rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 parentScale(1.0f);
    if (const Transform* p = t.Parent()) parentScale = p->LossyScale();
    // Dividing by the parent's scale cancels it, making the root's world scale s: with s = 2 under
    // a parent scaled 0.5, the local scale is 4. A zero parent scale counts as 1 to avoid dividing
    // by zero.
    auto safe = [](float ps) { return ps != 0.0f ? ps : 1.0f; };
    const glm::vec3 local(s / safe(parentScale.x), s / safe(parentScale.y), 1.0f / safe(parentScale.z));
    if (t.LocalScale() != local) t.SetLocalScale(local);
    // Should this element stop being a layout root, its next sync must not take the position
    // written here for an outside move.
    synced_ = false;
    return;
  }
  const glm::vec2 offset = AnchorOffset();
  const glm::vec3 local = t.LocalPosition();
  const glm::vec2 localXY(local);
  // Someone moved the Transform since we last placed it (a tween, a script): that is the new
  // anchored position.
  if (synced_ && localXY != lastLocal_) m_AnchoredPosition = localXY - lastOffset_;
  // The move was made against the old offset, hence lastOffset_ above. Placed at 80 with offset
  // 100, the anchored value is -20; a tween to 90 makes it -10, and if the parent's growth has
  // meanwhile raised the offset to 150, the element lands at 140.
  const glm::vec2 want = offset + m_AnchoredPosition;
  if (localXY != want) t.SetLocalPosition(glm::vec3(want, local.z));
  lastLocal_ = want;
  lastOffset_ = offset;
  synced_ = true;
}

void RectTransform::Sync() {
  // Parents first: a child's place depends on its parent's size and position. (Recursion, not a
  // list: this runs on every screen-point conversion, and interface trees are shallow.)
  if (RectTransform* parent = parentRect()) parent->Sync();
  SyncSelf();
}

glm::vec2 RectTransform::anchoredPosition() const {
  const_cast<RectTransform*>(this)->Sync();
  return m_AnchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  // Syncing first absorbs any pending Transform move; otherwise SyncSelf would find that move
  // afterwards and overwrite p with it.
  Sync();
  m_AnchoredPosition = p;
  SyncSelf();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  const_cast<RectTransform*>(this)->Sync();
  const Rect r = rect();
  const glm::mat4 m = gameObject().transform().LocalToWorldMatrix();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

// For a turned element these bounds exceed its real area: a 100 x 100 square at 45 degrees gives
// about 141 x 141. ContainsScreenPoint tests the exact shape.
Rect RectTransform::ScreenRect() const {
  const auto c = GetWorldCorners();
  glm::vec2 lo(c[0]), hi(c[0]);
  for (const glm::vec3& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::mat3 RectTransform::LocalToScreen2D() const {
  const_cast<RectTransform*>(this)->Sync();
  const glm::mat4 m = gameObject().transform().LocalToWorldMatrix();
  // Screen-space canvases lie flat: keep the x/y columns and the translation.
  return glm::mat3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f), glm::vec3(m[3].x, m[3].y, 1.0f));
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 localPoint) const {
  return glm::vec2(LocalToScreen2D() * glm::vec3(localPoint, 1.0f));
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
  const glm::mat3 m = LocalToScreen2D();
  // A collapsed element has no inverse, so (0, 0), its pivot, stands in for the answer.
  if (glm::determinant(m) == 0.0f) return glm::vec2(0.0f);
  return glm::vec2(glm::inverse(m) * glm::vec3(screenPoint, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  // Inverts the matrix itself instead of calling ScreenToLocal, whose (0, 0) fallback could lie
  // inside the rectangle and count as a hit.
  const glm::mat3 m = LocalToScreen2D();
  const float det = glm::determinant(m);
  if (std::abs(det) < 1e-12f) return false;  // collapsed to nothing
  const glm::vec2 local(glm::inverse(m) * glm::vec3(screenPoint, 1.0f));
  return rect().Contains(local);
}
