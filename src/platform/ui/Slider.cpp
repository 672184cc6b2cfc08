/*
 * Holds one number within a range and shows it by moving the anchors of an optional fill and
 * handle. A press or drag turns a screen point into a fraction of the slide area, and that
 * fraction passes through SetNormalizedValue and SetValue into Set, which clamps, redraws and then
 * notifies. Calls from code join the same path at SetValue, so both kinds of change are treated
 * alike. The grab offset taken at the press is shared with the drags that follow.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

FERRO_COMPONENT(Slider) {
  type.Inherits<Selectable>()
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::m_Value)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

// Corrects m_Value directly instead of through Set, so enabling a slider does not run
// onValueChanged.
void Slider::OnEnable() {
  // The scene's value may lie outside its range; the slider never shows such a value.
  m_Value = ClampValue(m_Value);
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // The limits are sorted because std::clamp needs the lower one first; minValue 10 with maxValue
  // 0 still clamps to 0..10.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Clamps again on reading, because the public limits may have changed since the value was stored.
float Slider::value() const { return ClampValue(m_Value); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  const float old = m_Value;
  m_Value = ClampValue(v);
  UpdateVisuals();
  // The comparison uses the clamped result, so dragging past an end, or within one whole-number
  // step, stays silent. Listeners run after the redraw and find the parts already in place.
  if (notify && m_Value != old) onValueChanged.Invoke(gameObject(), m_Value);
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  // A range that runs downwards works too: with minValue 10, maxValue 0 and value 4, (4 - 10) / (0
  // - 10) gives 0.6.
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(std::lerp(minValue, maxValue, std::clamp(n, 0.0f, 1.0f))); }

RectTransform& Slider::SlideArea() const {
  if (handleRect)
    if (RectTransform* p = handleRect->parentRect()) return *p;
  if (fillRect)
    if (RectTransform* p = fillRect->parentRect()) return *p;
  return *GetComponent<RectTransform>();
}

// Only the sliding axis changes; the other keeps its anchors at 0..1. For value 3 in 0..10 with
// RightToLeft, the fill spans 0.7..1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = vertical() ? 1 : 0;
  if (fillRect) {
    glm::vec2 lo(0.0f), hi(1.0f);
    const Image* img = fillRect->GetComponent<Image>();
    if (img && img->type == Image::Type::Filled) {
      const_cast<Image*>(img)->fillAmount = n;
    } else if (reversed()) {
      lo[axis] = 1.0f - n;
    } else {
      hi[axis] = n;
    }
    fillRect->SetAnchorMin(lo);
    fillRect->SetAnchorMax(hi);
  }
  if (handleRect) {
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[axis] = hi[axis] = reversed() ? 1.0f - n : n;
    handleRect->SetAnchorMin(lo);
    handleRect->SetAnchorMax(hi);
  }
}

glm::vec2 Slider::ScreenPointForValue(float v, glm::vec2 across) const {
  const RectTransform& area = SlideArea();
  const Rect r = area.rect();
  float n = minValue == maxValue ? 0.0f : std::clamp((v - minValue) / (maxValue - minValue), 0.0f, 1.0f);
  if (reversed()) n = 1.0f - n;
  glm::vec2 local = area.ScreenToLocal(across);
  const int axis = vertical() ? 1 : 0;
  // Replaces only the coordinate along the slider: with a start of -50, a size of 200 and n =
  // 0.25, the point lies at 0.
  local[axis] = r.min()[axis] + r.size()[axis] * n;
  return area.LocalToScreen(local);
}

glm::vec2 Slider::HandleScreenPoint() const {
  if (handleRect) return handleRect->LocalToScreen(handleRect->rect().center());
  const RectTransform& area = SlideArea();
  return ScreenPointForValue(value(), area.LocalToScreen(area.rect().center()));
}

void Slider::UpdateDrag(glm::vec2 screenPoint) {
  const RectTransform& area = SlideArea();
  const Rect r = area.rect();
  const int axis = vertical() ? 1 : 0;
  // An area without length would mean a division by zero below, so the value is left as it is.
  if (r.size()[axis] <= 0.0f) return;
  const glm::vec2 local = area.ScreenToLocal(screenPoint) - offset_;
  float n = std::clamp((local[axis] - r.min()[axis]) / r.size()[axis], 0.0f, 1.0f);
  if (reversed()) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return;
  NotePress();
  // Cleared first, so a press on the track does not inherit the offset of an earlier grab.
  offset_ = glm::vec2(0.0f);
  // Taken by the handle: keep the handle where it is under the finger.
  if (handleRect && handleRect->ContainsScreenPoint(e.position)) {
    const RectTransform& area = SlideArea();
    // Grabbing the handle 6 units past its centre stores 6; a finger later at 56 then counts as
    // 50, so the handle does not jump.
    offset_ = area.ScreenToLocal(e.position) - area.ScreenToLocal(HandleScreenPoint());
    return;
  }
  UpdateDrag(e.position);
}

void Slider::OnPointerUp(const PointerEventData&) { NoteRelease(); }

void Slider::OnDrag(const PointerEventData& e) {
  if (!IsInteractable() || !isPressed()) return;
  UpdateDrag(e.position);
}
