#pragma once
// A frame-time read-out in the top-left corner: the smoothed frame time in milliseconds and the
// frames per second, in dark blue letters sized to the screen height. It draws on a canvas of its
// own, above every other.
#include <string>

#include "platform/core/Component.h"

class Text;

class FPSDisplay : public Component {
 public:
  float deltaTime = 0.0f;  // smoothed frame time in seconds

  // The label as it reads now.
  std::string Label() const;
  Text* label() const { return label_; }

  void Awake() override;
  void Update() override;

 private:
  void Layout();
  Text* label_ = nullptr;
};
