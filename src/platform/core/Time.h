#pragma once
// Game time as the game reads it. The engine's frame loop is the only writer.
//
// deltaTime is the frame's unscaled step times timeScale; with timeScale 0 game time stands still:
// no fixed steps run, delayed calls and routines waiting on seconds do not advance, and tweens stop
// unless they ignore the time scale.
#include <cstdint>

class Time {
 public:
  static inline float deltaTime = 0.0f;          // game seconds of this frame (scaled)
  static inline float unscaledDeltaTime = 0.0f;  // real (or fixed headless) seconds of this frame
  static inline float fixedDeltaTime = 0.02f;    // seconds of one physics step
  static inline float time = 0.0f;               // game seconds since start (inside FixedUpdate: the step's time)
  static inline float unscaledTime = 0.0f;
  static inline float fixedTime = 0.0f;          // game time of the last fixed step
  static inline float timeScale = 1.0f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped (no spiral of steps)
  static inline std::int64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    time = unscaledTime = fixedTime = 0.0f;
    timeScale = 1.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    inFixedTimeStep = false;
  }
};
