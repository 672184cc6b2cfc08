#pragma once
// The size of the game's drawing surface in pixels. The desktop backend writes it when the window
// opens or changes size; the headless backend leaves the default (1280 x 720).
class Screen {
 public:
  static inline int width = 1280;
  static inline int height = 720;
  static inline bool fullScreen = false;

  static float aspect() { return height > 0 ? float(width) / float(height) : 1.0f; }
};
