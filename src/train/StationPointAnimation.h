#pragma once
// A station marker that pulses: its colour swings to _ToColor and back, every _Time seconds, for
// ever.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

class StationPointAnimation : public Component {
 public:
  Color _ToColor = Color::White();
  float _Time = 1.0f;

  void Start() override;
};
