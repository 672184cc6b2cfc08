#pragma once
// Turns this frame's touches into pointer events on canvas elements (PointerEvents.h).
//
// It runs at the input phase right after the InputSystem, so every handler has run before any
// Update of the frame. Each touch is handled on its own, in touch order: Began presses, Moved
// drags, Ended releases (and clicks), Canceled releases without a click. When the mouse does not
// act as a touch (Input::mouseActsAsTouch off), the left mouse button is handled as pointer -1.
//
// Hit-testing (Raycast): the shown root canvases from the front (highest sortingOrder, then
// the later created) to the back; inside each, graphics from the last drawn to the first; the
// first graphic that is drawn, is a raycast target and contains the point is hit.
//
// The system adds itself to the engine when this library is loaded, and installs the locator
// through which scripted input finds named elements on the screen (ScriptedInput.h).
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

class GameObject;
class Graphic;

class EventSystem final : public EngineSystem {
 public:
  static EventSystem& Get();

  // Every graphic under the point that takes touches, topmost first.
  static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
  // The topmost one's object, or nullptr.
  static GameObject* Raycast(glm::vec2 screenPoint);
  // Whether a finger (fingerId, or -1 for the mouse) is currently pressing a canvas element --
  // for code that must ignore touches the interface took.
  static bool IsPointerOverGameObject(int pointerId);

  int Order() const override { return -50; }
  void OnInput() override;
  void OnSceneUnloading() override { pointers_.clear(); }
  void OnEngineReset() override { pointers_.clear(); }

 private:
  EventSystem() = default;
  struct PointerState {
    Handle<GameObject> press;  // took OnPointerDown (or would take the click)
    Handle<GameObject> click;  // the click handler found at the press
    Handle<GameObject> drag;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
  };
  void Press(int id, glm::vec2 position);
  void Move(int id, glm::vec2 position, glm::vec2 delta);
  void Release(int id, glm::vec2 position, bool canceled);

  std::map<int, PointerState> pointers_;
};
