#pragma once
// A canvas slider: a value between minValue and maxValue set by dragging along the slider.
//
// The value follows the finger: a press on the track jumps the value to the finger, a press on
// the handle keeps the handle where it is under the finger, and moving drags it. The finger's
// place is measured along the handle's parent rectangle (the slide area) when there is a
// handle, else along the fill's parent, else along the slider's own rectangle; from the left
// (LeftToRight), the right, the bottom (BottomToTop: the game's vertical power lever) or the
// top. wholeNumbers rounds to integers. A value outside the range is clamped.
//
// The slider places its parts to show the value: the handle's anchors sit at the value's
// fraction along the axis, and the fill stretches from the start to it (or, when the fill is a
// Filled image, its fill amount is the fraction).
//
// onValueChanged runs whenever the value changes, from a drag or from SetValue; its dynamic
// bindings get the new value as their argument.
//
// Scene fields: "minValue", "maxValue", "value", "wholeNumbers", "direction", "interactable",
// "fillRect", "handleRect", "onValueChanged". Code reads value() and writes SetValue().
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEnumField.h"
#include "platform/ui/UIEvent.h"

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float m_Value = 0.0f;  // scene data; read value(), write SetValue()
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  UIValueEvent onValueChanged;

  float value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  // Where a finger is measured (see above).
  RectTransform& SlideArea() const;
  // The screen point along the slide area that gives `value`, level with `across` on the other
  // axis. Used to drag a slider to a value from a script.
  glm::vec2 ScreenPointForValue(float value, glm::vec2 across) const;
  // Where a finger takes the handle: its centre, or the current value's point without a handle.
  glm::vec2 HandleScreenPoint() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(glm::vec2 screenPoint);
  glm::vec2 offset_{0.0f};  // where on the handle the finger took it, in slide-area units
};

FERRO_UI_ENUM_CODEC(Slider::Direction)
