#pragma once
// The input state of the current frame, as game code reads it. Everything here is fixed for the
// whole frame: it changes only at the input phase (InputSystem.h).
//
//   for (int i = 0; i < Input::touchCount(); ++i) {
//     const Touch t = Input::GetTouch(i);
//     if (t.phase == TouchPhase::Ended) Release(t.position);
//   }
//   if (Input::GetBackKeyDown()) OpenExitPopup();
//   if (Input::GetKey(KeyCode::W)) MoveTarget();
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

class Input {
 public:
  // The mouse's left button acts as a finger (desktop). Turn off where real touches arrive.
  static inline bool mouseActsAsTouch = true;

  // Fingers on the screen this frame, in the order they went down.
  static int touchCount();
  // The i-th touch of this frame; a touch with fingerId -1 when i is out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Pixels, origin bottom-left; the last position the mouse was seen at.
  static glm::vec2 mousePosition();
  // 0 left, 1 right, 2 middle. Down/Up are true in exactly one frame per press/release.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name (KeyFromName); an unknown name reads as not pressed and is logged once per name.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();

  // The phone's back key went down this frame (Escape on the desktop).
  static bool GetBackKeyDown() { return GetKeyDown(KeyCode::Escape); }
};
