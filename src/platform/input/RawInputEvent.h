#pragma once
// What a backend (the desktop window, a scripted input file, a test) hands to the InputSystem.
// Events wait in a queue and become the state the game reads at the next input phase.
//
// Positions are screen pixels, origin bottom-left (Touch.h). A backend whose events count rows
// from the top converts with FromTopLeft. `pointer` is the backend's own id for a finger (any
// number, e.g. SDL's finger id); the InputSystem gives each finger a small fingerId itself.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/input/KeyCode.h"

struct RawInputEvent {
  enum class Type {
    KeyDown, KeyUp,
    MouseMove, MouseDown, MouseUp,
    TouchDown, TouchMove, TouchUp, TouchCancel,
    FocusLost,  // the window lost focus: keys and buttons are released, fingers cancelled
  };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;   // KeyDown / KeyUp
  int button = 0;                // MouseDown / MouseUp: 0 left, 1 right, 2 middle
  std::int64_t pointer = 0;      // Touch*: the backend's finger id
  glm::vec2 position{0.0f};      // Mouse* and Touch*

  static RawInputEvent KeyPressed(KeyCode k) { return {.type = Type::KeyDown, .key = k}; }
  static RawInputEvent KeyReleased(KeyCode k) { return {.type = Type::KeyUp, .key = k}; }
  static RawInputEvent MouseMoved(glm::vec2 p) { return {.type = Type::MouseMove, .position = p}; }
  static RawInputEvent MousePressed(int b, glm::vec2 p) { return {.type = Type::MouseDown, .button = b, .position = p}; }
  static RawInputEvent MouseReleased(int b, glm::vec2 p) { return {.type = Type::MouseUp, .button = b, .position = p}; }
  static RawInputEvent FingerDown(std::int64_t id, glm::vec2 p) { return {.type = Type::TouchDown, .pointer = id, .position = p}; }
  static RawInputEvent FingerMove(std::int64_t id, glm::vec2 p) { return {.type = Type::TouchMove, .pointer = id, .position = p}; }
  static RawInputEvent FingerUp(std::int64_t id, glm::vec2 p) { return {.type = Type::TouchUp, .pointer = id, .position = p}; }
  static RawInputEvent FingerCancel(std::int64_t id, glm::vec2 p) { return {.type = Type::TouchCancel, .pointer = id, .position = p}; }
  static RawInputEvent LostFocus() { return {.type = Type::FocusLost}; }

  // A point given with rows counted from the top (window systems) in a surface `height` pixels
  // tall, as a bottom-left screen point: row 0 is the top row, height - 1.
  static glm::vec2 FromTopLeft(float x, float y, float height) { return {x, height - 1.0f - y}; }
};
