#pragma once
// Where an interface element sits: a rectangle placed inside its parent's rectangle.
//
// Each element's rectangle is set by anchors, a pivot, an anchored position and a size delta,
// all in the units of its canvas (the reference resolution when the canvas scales with the
// screen, CanvasScaler.h):
//   - anchorMin / anchorMax: corners of the anchor box, as fractions of the parent's rectangle
//     (0, 0 bottom-left; 1, 1 top-right). Equal anchors pin the element to a point; different
//     ones stretch it with the parent.
//   - sizeDelta: the element's size minus the anchor box's size (its size for pinned elements).
//   - pivot: the point of the element (fractions of its own rectangle) that the anchored
//     position places, and around which it scales and rotates.
//   - anchoredPosition: the pivot's offset from the anchor reference point (the anchor box's
//     point at the pivot's fractions).
//
// The element's Transform follows: its local position (x, y) is the pivot's place in the
// parent's local space, and on a screen-space canvas world units are screen pixels (the
// canvas's root Transform sits at the screen centre, scaled by the canvas's scale factor). So a
// tween that moves an element's world position by 400 moves it 400 pixels, and scale or
// rotation tweens on the Transform scale or turn the element around its pivot. Both views stay
// in step: writing the Transform changes the anchored position, and a change of the parent's
// size (a new screen size) moves the Transform so the anchored position is kept.
//
// The m_ fields are the scene data ("anchorMin", "anchorMax", "pivot", "anchoredPosition",
// "sizeDelta"); code reads and writes the anchored position through the accessors, which keep
// the Transform in step.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 m_AnchorMin{0.5f, 0.5f};
  glm::vec2 m_AnchorMax{0.5f, 0.5f};
  glm::vec2 m_Pivot{0.5f, 0.5f};
  glm::vec2 m_AnchoredPosition{0.0f, 0.0f};
  glm::vec2 m_SizeDelta{100.0f, 100.0f};

  glm::vec2 anchorMin() const { return m_AnchorMin; }
  glm::vec2 anchorMax() const { return m_AnchorMax; }
  glm::vec2 pivot() const { return m_Pivot; }
  glm::vec2 sizeDelta() const { return m_SizeDelta; }
  void SetAnchorMin(glm::vec2 v) { m_AnchorMin = v; }
  void SetAnchorMax(glm::vec2 v) { m_AnchorMax = v; }
  void SetPivot(glm::vec2 v) { m_Pivot = v; }
  void SetSizeDelta(glm::vec2 v) { m_SizeDelta = v; }
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);

  // The element's rectangle in its own local space (the pivot at the origin), in canvas units.
  Rect rect() const;
  glm::vec2 size() const;

  // Corners in world space -- screen pixels on a screen-space canvas -- in the order
  // bottom-left, top-left, top-right, bottom-right; they include the Transform's scale and
  // rotation and those of every parent.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // The screen area the element covers (the bounds of its corners), in pixels.
  Rect ScreenRect() const;
  // Whether a screen point lies inside the (possibly scaled or turned) rectangle; left and
  // bottom edges count, right and top edges do not. False for a collapsed (zero-scale) element.
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // Screen pixels <-> this element's local space (where rect() lives).
  glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
  glm::vec2 LocalToScreen(glm::vec2 localPoint) const;

  // The RectTransform of the parent object, if it has one.
  RectTransform* parentRect() const;
  // The nearest canvas at or above this element.
  Canvas* canvas() const;

  // Brings the Transform (and every parent's) in step with the anchored values; the accessors
  // above do this themselves.
  void Sync();

  void Awake() override;

 private:
  bool IsLayoutRoot() const;
  glm::vec2 AnchorOffset() const;
  void SyncSelf();
  // The 2-D part of the local-to-screen matrix.
  glm::mat3 LocalToScreen2D() const;

  bool synced_ = false;
  glm::vec2 lastLocal_{0.0f};   // the Transform's local x, y as last written here
  glm::vec2 lastOffset_{0.0f};  // the anchor offset it was written with
};
