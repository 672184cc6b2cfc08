#pragma once
// Pointer events of canvas elements. A component takes an event by deriving from its handler
// interface as well as from Component:
//
//   class HoldButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
//     void OnPointerDown(const PointerEventData&) override { held = true; }
//     void OnPointerUp(const PointerEventData&) override { held = false; }
//   };
//
// How a touch reaches handlers (EventSystem.h): when a finger goes down, the topmost raycast
// target under it is found; from that object upwards, the first object with an enabled
// IPointerDownHandler component becomes the pressed object and all such components on it get
// OnPointerDown. While the finger moves, the first object upwards with an IDragHandler gets
// OnDrag. When the finger lifts, the pressed object's IPointerUpHandlers get OnPointerUp,
// wherever the finger is ("released after a press on it"), and if the finger is still over the
// object that would take a click (the first upwards with an IPointerClickHandler) and it is the
// same one as at the press, its IPointerClickHandlers get OnPointerClick. A cancelled touch gets
// OnPointerUp but no click. Handlers are called at the input phase, before any Update.
#include <glm/glm.hpp>

class GameObject;

struct PointerEventData {
  int pointerId = 0;             // the touch's fingerId (-1: the mouse when it is not a touch)
  glm::vec2 position{0.0f};      // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};         // movement since the previous frame
  glm::vec2 pressPosition{0.0f};
  GameObject* pointerCurrentRaycast = nullptr;  // the topmost raycast target under the pointer
  GameObject* pointerPress = nullptr;           // the object that took the press
  bool canceled = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};
