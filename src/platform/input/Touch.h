#pragma once
// One finger on the screen as the game sees it during one frame.
//
// Positions are screen pixels with (0, 0) at the bottom-left corner and y growing upwards, the
// convention of the legacy screen-space textures and of cameras' screen points. A finger's life
// is Began (its first frame), then Moved or Held on each later frame, and Ended or Canceled
// on its last frame; each phase is seen for at least one frame.
#include <glm/glm.hpp>

enum class TouchPhase { Began, Moved, Held, Ended, Canceled };

struct Touch {
  int fingerId = -1;            // small, stable for the finger's life; the lowest free number
  glm::vec2 position{0.0f};     // where the finger is now
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame (zero in Began)
  float deltaTime = 0.0f;       // real seconds since the previous frame
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};
