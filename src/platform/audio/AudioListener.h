#pragma once
// The ears of the scene. Its static volume scales everything heard, music and effects alike:
//
//   AudioListener::volume = 0.0f;        // silence (the game's sound switch)
//   float v = AudioListener::volume;
//
// The volume takes effect at once and lasts across scene loads (an engine reset sets it back to 1).
#include "platform/core/Component.h"

class AudioListener : public Component {
 public:
  class Volume {
   public:
    Volume() = default;
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;
    // Clamped to 0..1.
    Volume& operator=(float v);
    operator float() const;  // NOLINT: reads like the number it stands for
  };
  static Volume volume;
};
